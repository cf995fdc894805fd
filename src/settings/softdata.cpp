// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/softdata.h"

#include <cstring>

#include <QFile>

#include "text/partfile.h"

namespace
{

constexpr int kSiteYupoo = 7;
constexpr int kSite51 = 8;
constexpr int kSiteJd = 16;
constexpr int kSiteInstagram = 17;
constexpr std::uint16_t kMaxThreads = 15;
constexpr std::uint16_t kDefaultThreads = 5;
constexpr std::uint16_t kMinTimeout = 10;
constexpr std::uint16_t kDefaultTimeout = 30;

void ApplyNewFileDefaults(ST_SOFTDATA& settings)
{
    settings.saveSet[kSiteYupoo].wFlags |= SAVE_YUPOOBIG | SAVE_FIXORDER;
    settings.saveSet[kSite51].nNameMode = 1;
    settings.saveSet[kSiteTaobao].wFlags |= SAVE_FIXORDER;
    settings.saveSet[kSiteJd].wFlags |= SAVE_FIXORDER;
    // Instagram pictures are numbered: the picture number, ")" and a blank.
    SetFieldText(settings.saveSet[kSiteInstagram].szPrefix, u"?2) ");
}

void RepairDownloadParameters(ST_SOFTDATA& settings)
{
    for (ST_DOWNSET& slot : settings.downSet)
    {
        if (slot.nThreads == 0 || slot.nThreads > kMaxThreads)
            slot.nThreads = kDefaultThreads;
        if (slot.nTimeout < kMinTimeout)
            slot.nTimeout = kDefaultTimeout;
    }
}

// Reads as much of the file as it holds, up to the block's size.
bool ReadBlock(QFile& file, ST_SOFTDATA& settings)
{
    auto* bytes = reinterpret_cast<char*>(&settings);
    qint64 done = 0;
    while (done < static_cast<qint64>(sizeof settings))
    {
        const qint64 got = file.read(bytes + done, static_cast<qint64>(sizeof settings) - done);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    return true;
}

} // namespace

QString SoftDataPath(const QString& strAppDir)
{
    return strAppDir + QStringLiteral("soft.dat");
}

SettingsOrigin LoadSettings(ST_SOFTDATA& settings, const QString& strAppDir)
{
    std::memset(&settings, 0, sizeof settings);
    SettingsOrigin origin = SettingsOrigin::NewFile;
    QFile file(SoftDataPath(strAppDir));
    if (file.open(QIODevice::ReadOnly))
    {
        origin = ReadBlock(file, settings) ? SettingsOrigin::Loaded : SettingsOrigin::ReadFailed;
        file.close();
    }
    RepairDownloadParameters(settings);
    if (origin == SettingsOrigin::NewFile)
        ApplyNewFileDefaults(settings);
    if (origin != SettingsOrigin::ReadFailed)
        SaveSettings(settings, strAppDir);
    return origin;
}

bool SaveSettings(const ST_SOFTDATA& settings, const QString& strAppDir)
{
    return SaveFileAtomically(SoftDataPath(strAppDir),
                              QByteArrayView(reinterpret_cast<const char*>(&settings),
                                             static_cast<qsizetype>(sizeof settings)));
}

bool PushHistory(ST_SOFTDATA& settings, int which, QStringView text)
{
    if (text.size() >= kHistoryChars)
        return false;
    auto& history = which == HISTORY_URL ? settings.szUrlHistory : settings.szPathHistory;
    for (const auto& entry : history)
    {
        if (FieldText(entry).compare(text, Qt::CaseInsensitive) == 0)
            return false;
    }
    for (int i = kHistoryEntries - 1; i > 0; --i)
        std::memcpy(history[i], history[i - 1], sizeof history[i]);
    SetFieldText(history[0], text);
    return true;
}

bool RaiseHistory(ST_SOFTDATA& settings, int which, QStringView text)
{
    auto& history = which == HISTORY_URL ? settings.szUrlHistory : settings.szPathHistory;
    for (int i = 0; i < kHistoryEntries; ++i)
    {
        const QString entry = FieldText(history[i]);
        if (entry.compare(text, Qt::CaseInsensitive) != 0)
            continue;
        if (i == 0 && entry == text)
            return false;
        for (int k = i; k > 0; --k)
            std::memcpy(history[k], history[k - 1], sizeof history[k]);
        SetFieldText(history[0], text);
        return true;
    }
    return false;
}

std::uint16_t ToggleSaveSwitch(std::uint16_t wFlags, std::uint16_t bit)
{
    if ((wFlags & bit) == 0)
    {
        if (bit == SAVE_MAINONLY)
            wFlags &= static_cast<std::uint16_t>(~SAVE_DESCONLY);
        else if (bit == SAVE_DESCONLY)
            wFlags &= static_cast<std::uint16_t>(~SAVE_MAINONLY);
    }
    return static_cast<std::uint16_t>(wFlags ^ bit);
}
