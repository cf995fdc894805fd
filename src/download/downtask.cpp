#include "download/downtask.h"

namespace
{
ST_DOWNTASK g_downTask;
} // namespace

ST_DOWNTASK* const g_pDownTask = &g_downTask;

bool IsAbsolutePictureName(const QString& name)
{
    if (name.startsWith(u'/'))
        return true;
    return name.size() >= 3 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/');
}
