#include "settings/programoptions.h"

#include <QFileInfo>

#include "settings/ini.h"
#include "text/partfile.h"

namespace
{

constexpr QStringView kPagesSection = u"页面";
constexpr QStringView kTodayPagesKey = u"读取新版页面";

} // namespace

QString ProgramOptionsPath(const QString& strAppDir)
{
    return strAppDir + QStringLiteral("kestrow.ini");
}

ST_PROGRAMOPTIONS ReadProgramOptions(const QString& strAppDir)
{
    ST_PROGRAMOPTIONS options;
    const QString path = ProgramOptionsPath(strAppDir);
    if (!QFileInfo::exists(path))
        return options;
    CIni ini(path);
    options.bTodayPages = ini.GetInt(kPagesSection, kTodayPagesKey, 0) != 0;
    return options;
}

bool SaveProgramOptions(const ST_PROGRAMOPTIONS& options, const QString& strAppDir)
{
    const QString text =
        QStringLiteral("; Kestrow's own switches (soft.dat keeps the others)\n[%1]\n%2=%3\n")
            .arg(kPagesSection, kTodayPagesKey,
                 options.bTodayPages ? QStringLiteral("1") : QStringLiteral("0"));
    return SaveFileAtomically(ProgramOptionsPath(strAppDir), text.toUtf8());
}
