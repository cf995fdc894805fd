#include "core/vantrelcore.h"

#include "core/controlids.h"
#include "download/downjob.h"
#include "download/downpool.h"
#include "download/downtask.h"
#include "list/listjob.h"

CVantrelCore::CVantrelCore(IWindowPort& port) : m_port(port)
{
    g_pDownTask->hWndNotify = &port;
}

CVantrelCore::~CVantrelCore()
{
    BeginClosing();
    WaitForJobs();
    // Workers of a stopped pool may still be storing pictures; the program
    // ends only after them.
    WaitForPoolWorkers();
    IWindowPort* notify = &m_port;
    g_pDownTask->hWndNotify.compare_exchange_strong(notify, nullptr);
}

void CVantrelCore::RequestStop()
{
    if (m_nListState != JOB_IDLE)
        m_nListState = LIST_STOP;
    if (m_nDownState != JOB_IDLE)
    {
        m_nDownState = DOWN_STOP;
        g_bStopPool = true;
    }
}

void CVantrelCore::BeginClosing()
{
    m_bClosing = true;
    RequestStop();
    CancelPoolWorkers();
}

void CVantrelCore::JoinThread(ST_JOBTHREAD& slot, std::mutex& mutex)
{
    std::thread ended;
    {
        std::lock_guard lock(mutex);
        ended = std::move(slot.thread);
    }
    if (ended.joinable())
        ended.join();
}

void CVantrelCore::WaitForJobs()
{
    // The list job may start the download job as its last step.
    JoinThread(m_list, m_startMutex);
    JoinThread(m_down, m_startMutex);
}

void CVantrelCore::StartThread(ST_JOBTHREAD& slot, void (*job)(CVantrelCore&))
{
    // The last job has returned: its thread ends at once.
    if (slot.thread.joinable())
        slot.thread.join();
    slot.bAlive = true;
    try
    {
        slot.thread = std::thread(
            [this, job, &slot]
            {
                job(*this);
                slot.bAlive = false;
            });
    }
    catch (...)
    {
        slot.bAlive = false;
        throw;
    }
}

void CVantrelCore::OnGetList()
{
    if (m_bReady != 1 || m_bClosing)
        return;
    {
        std::lock_guard lock(m_startMutex);
        if (m_nListState != JOB_IDLE)
        {
            m_nListState = LIST_STOP;
            return;
        }
        // A new list frees the records that a download job still reads.
        if (m_list.bAlive || m_down.bAlive)
            return;
        m_port.ResetGrid();
        m_port.SetCheck(IDC_SELECTALL, false);
        FreeListRecords(m_itemList);
        m_nListState = JOB_RUNNING;
        m_nListType = -1;
        m_nSite = kSiteTaobao;
        if (TryStartThread(m_list, &GetListFunc))
            return;
        m_nListState = JOB_IDLE;
    }
    // Told after the lock is released: a message box may wait for the window.
    m_port.MessageBox(QStringLiteral("Create thread:GetListFunc failed."));
}

void CVantrelCore::OnDownload()
{
    if (m_bClosing)
        return;
    {
        std::lock_guard lock(m_startMutex);
        if (m_nDownState != JOB_IDLE)
        {
            m_nDownState = DOWN_STOP;
            g_bStopPool = true;
            return;
        }
        // The list job is still filling the list the download would read;
        // its own start of a download comes through StartAutomaticDownload.
        if (m_list.bAlive)
            return;
        if (StartDownloadJob())
            return;
    }
    m_port.MessageBox(QStringLiteral("Create thread:DownPicFunc failed."));
}

void CVantrelCore::StartAutomaticDownload()
{
    if (m_bClosing)
        return;
    {
        std::lock_guard lock(m_startMutex);
        if (m_nDownState != JOB_IDLE || StartDownloadJob())
            return;
    }
    m_port.MessageBox(QStringLiteral("Create thread:DownPicFunc failed."));
}

bool CVantrelCore::StartDownloadJob()
{
    if (m_down.bAlive)
        return true;
    m_nDownState = JOB_RUNNING;
    if (TryStartThread(m_down, &DownPicFunc))
        return true;
    m_nDownState = JOB_IDLE;
    return false;
}

bool CVantrelCore::TryStartThread(ST_JOBTHREAD& slot, void (*job)(CVantrelCore&))
{
    try
    {
        StartThread(slot, job);
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

void CVantrelCore::LoadSettings()
{
    std::lock_guard lock(m_settingsMutex);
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
    return {m_settings.downSet[site], m_settings.saveSet[site]};
}

void CVantrelCore::SaveSettings()
{
    std::lock_guard lock(m_settingsMutex);
    ::SaveSettings(m_settings, m_strAppDir);
}
