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
    RequestStop();
    WaitForJobs();
    // Workers of a stopped pool may still be storing pictures; the program
    // ends only after them.
    EndPoolWorkers();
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

void CVantrelCore::WaitForJobs()
{
    if (m_listThread.joinable())
        m_listThread.join();
    if (m_downThread.joinable())
        m_downThread.join();
}

void CVantrelCore::StartThread(std::thread& slot, void (*job)(CVantrelCore&))
{
    // A job that has ended leaves its thread to be joined before the next one.
    if (slot.joinable())
        slot.join();
    ++m_nLiveJobs;
    try
    {
        slot = std::thread(
            [this, job]
            {
                job(*this);
                --m_nLiveJobs;
            });
    }
    catch (...)
    {
        --m_nLiveJobs;
        throw;
    }
}

void CVantrelCore::OnGetList()
{
    if (m_bReady != 1)
        return;
    if (m_nListState != JOB_IDLE)
    {
        m_nListState = LIST_STOP;
        return;
    }
    m_port.ResetGrid();
    m_port.SetCheck(IDC_SELECTALL, false);
    FreeListRecords(m_itemList);
    m_nListState = JOB_RUNNING;
    m_nListType = -1;
    m_nSite = kSiteTaobao;
    try
    {
        StartThread(m_listThread, &GetListFunc);
    }
    catch (const std::system_error&)
    {
        m_port.MessageBox(QStringLiteral("Create thread:GetListFunc failed."));
        m_nListState = JOB_IDLE;
    }
}

void CVantrelCore::OnDownload()
{
    if (m_nDownState != JOB_IDLE)
    {
        m_nDownState = DOWN_STOP;
        g_bStopPool = true;
        return;
    }
    m_nDownState = JOB_RUNNING;
    try
    {
        StartThread(m_downThread, &DownPicFunc);
    }
    catch (const std::system_error&)
    {
        m_port.MessageBox(QStringLiteral("Create thread:DownPicFunc failed."));
        m_nDownState = JOB_IDLE;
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

void CVantrelCore::SaveSettings()
{
    std::lock_guard lock(m_settingsMutex);
    ::SaveSettings(m_settings, m_strAppDir);
}
