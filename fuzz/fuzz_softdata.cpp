// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "fuzz/fuzzinput.h"
#include "settings/softdata.h"

namespace
{

QString FolderOfThisRun()
{
    const QString folder =
        QDir::tempPath() + QStringLiteral("/kestrow-fuzz-softdata-%1/").arg(getpid());
    QDir().mkpath(folder);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString appDir = FolderOfThisRun();
    {
        QFile file(SoftDataPath(appDir));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ST_SOFTDATA settings;
    LoadSettings(settings, appDir);
    for (const ST_DOWNSET& slot : settings.downSet)
    {
        if (slot.nThreads < 1 || slot.nThreads > 15 || slot.nTimeout < 10)
            __builtin_trap();
    }
    for (int i = 0; i < kHistoryEntries; ++i)
        PushHistory(settings, i % 2, FieldText(settings.szUrlHistory[i]));
    if (QFile(SoftDataPath(appDir)).size() != 19808)
        __builtin_trap();
    return 0;
}
