// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/vantrelcore.h"

#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "settings/programoptions.h"

void CVantrelCore::LoadSettings()
{
    const ST_PROGRAMOPTIONS options = ReadProgramOptions(m_strAppDir);
    m_bTodayPages = options.bTodayPages;
    m_bChoicePictures = options.bChoicePictures;
    m_bMainVideos = options.bMainVideos;
    m_strDataAppKey.Set(options.strDataAppKey);
    ST_PACE pace;
    pace.gap = std::chrono::milliseconds(options.nDataGapMs);
    pace.jitter = std::chrono::milliseconds(options.nDataJitterMs);
    SetHostPace(pace);
    SetFetchAgent(options.bTodayPages ? options.strUserAgent : QString());
    std::lock_guard lock(m_settingsMutex);
    m_aria2 = options.aria2;
    ::LoadSettings(m_settings, m_strAppDir);
    for (const auto& entry : m_settings.szUrlHistory)
    {
        if (const QString text = FieldText(entry); !text.isEmpty())
            m_port.AddHistory(HISTORY_URL, text);
    }
    for (const auto& entry : m_settings.szPathHistory)
    {
        if (const QString text = FieldText(entry); !text.isEmpty())
            m_port.AddHistory(HISTORY_PATH, text);
    }
}

ST_SLOTSETTINGS CVantrelCore::TakeSlotSettings()
{
    std::lock_guard lock(m_settingsMutex);
    const int site = m_nSite;
    if (site < 0 || site >= kSiteSlots)
        return {};
    ST_SLOTSETTINGS slot{m_settings.downSet[site], m_settings.saveSet[site]};
    if (const std::int32_t threads = m_nRunThreads; threads > 0)
        slot.downSet.nThreads = threads;
    return slot;
}

void CVantrelCore::SaveSettings()
{
    std::lock_guard lock(m_settingsMutex);
    ::SaveSettings(m_settings, m_strAppDir);
}

void CVantrelCore::RememberSavePath(const QString& path)
{
    bool added = false;
    bool changed = false;
    {
        std::lock_guard lock(m_settingsMutex);
        added = PushHistory(m_settings, HISTORY_PATH, path);
        changed = added || RaiseHistory(m_settings, HISTORY_PATH, path);
    }
    if (added)
        m_port.AddHistory(HISTORY_PATH, path);
    if (changed)
        SaveSettings();
}

namespace
{

// Changes one switch of kestrow.ini and keeps the rest as the file has it;
// false when the file could not be written.
template <typename Value>
bool SaveProgramSwitch(const QString& appDir, Value ST_PROGRAMOPTIONS::*field, Value value)
{
    ST_PROGRAMOPTIONS options = ReadProgramOptions(appDir);
    options.*field = value;
    return SaveProgramOptions(options, appDir);
}

} // namespace

bool CVantrelCore::SetTodayPages(bool bToday)
{
    m_bTodayPages = bToday;
    SetFetchAgent(bToday ? ReadProgramOptions(m_strAppDir).strUserAgent : QString());
    return SaveProgramSwitch(m_strAppDir, &ST_PROGRAMOPTIONS::bTodayPages, bToday);
}

bool CVantrelCore::SetChoicePictures(bool bChoices)
{
    m_bChoicePictures = bChoices;
    return SaveProgramSwitch(m_strAppDir, &ST_PROGRAMOPTIONS::bChoicePictures, bChoices);
}

bool CVantrelCore::SetMainVideos(bool bVideos)
{
    m_bMainVideos = bVideos;
    return SaveProgramSwitch(m_strAppDir, &ST_PROGRAMOPTIONS::bMainVideos, bVideos);
}

bool CVantrelCore::SaveUiLanguage(UiLanguage language)
{
    return SaveProgramSwitch(m_strAppDir, &ST_PROGRAMOPTIONS::uiLanguage, language);
}

std::optional<DataPace> CVantrelCore::CurrentDataPace() const
{
    const ST_PACE pace = SharedHostPacing()->Pace();
    return DataPaceOf(static_cast<int>(pace.gap.count()), static_cast<int>(pace.jitter.count()));
}

void CVantrelCore::SetDataPace(DataPace pace)
{
    const std::chrono::milliseconds gap(DataPaceGapMs(pace));
    SharedHostPacing()->SetGaps(gap, gap);
}

bool CVantrelCore::SaveDataPace(DataPace pace)
{
    SetDataPace(pace);
    ST_PROGRAMOPTIONS options = ReadProgramOptions(m_strAppDir);
    options.nDataGapMs = DataPaceGapMs(pace);
    options.nDataJitterMs = DataPaceGapMs(pace);
    return SaveProgramOptions(options, m_strAppDir);
}

ST_ARIA2TARGET CVantrelCore::Aria2Target()
{
    std::lock_guard lock(m_settingsMutex);
    return m_aria2;
}

void CVantrelCore::SetAria2Target(const ST_ARIA2TARGET& target)
{
    std::lock_guard lock(m_settingsMutex);
    m_aria2 = target;
}

bool CVantrelCore::SaveAria2Target(const ST_ARIA2TARGET& target)
{
    SetAria2Target(target);
    return SaveProgramSwitch(m_strAppDir, &ST_PROGRAMOPTIONS::aria2, target);
}
