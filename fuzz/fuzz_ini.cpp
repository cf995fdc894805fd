// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "fuzz/fuzzinput.h"
#include "settings/extsettings.h"
#include "settings/ini.h"

namespace
{

QString FolderOfThisRun()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/kestrow-fuzz-ini-%1/").arg(getpid());
    QDir().mkpath(folder);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString appDir = FolderOfThisRun();
    const QString path = ExtSettingsPath(appDir);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ST_EXTSETTING ext;
    ReadExtSettings(ext, appDir);
    CIni ini(path);
    ini.GetString(u"a", u"b");
    ini.GetInt(u"A", u"B", 3);
    return 0;
}
