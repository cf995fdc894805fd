// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemtask.h"

bool IsAbsolutePictureName(const QString& name)
{
    if (name.startsWith(u'/'))
        return true;
    return name.size() >= 3 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/');
}
