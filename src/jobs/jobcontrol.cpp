// SPDX-License-Identifier: GPL-3.0-or-later

#include "jobs/jobcontrol.h"

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "list/listjob.h"

CJobControl::CJobControl(CVantrelCore& core) : m_core(core)
{
    m_pool.SetNotify(&core.Port());
}

CJobControl::~CJobControl()
{
    BeginClosing();
    WaitForJobs();
    // Workers of a stopped pool may still be storing pictures; the program
    // ends only after them.
    m_pool.WaitForWorkers();
}

void CJobControl::RequestStop()
{
    if (m_core.m_nListState != JOB_IDLE)
    {
        m_core.m_nListState = LIST_STOP;
        m_core.m_listCancel.Raise();
    }
    {
        std::lock_guard lock(m_startMutex);
        StopDownload();
    }
    StopRefill();
}

void CJobControl::StopDownload()
{
    if (m_core.m_nDownState != JOB_IDLE && m_downStop)
        m_downStop->Stop(DownStop::User);
}

ST_DOWNOUTCOME CJobControl::DownOutcome() const
{
    std::lock_guard lock(m_outcomeMutex);
    return m_downOutcome;
}

void CJobControl::BeginClosing()
{
    m_bClosing = true;
    RequestStop();
    m_pool.CancelWorkers();
}

void CJobControl::JoinThread(ST_JOBTHREAD& slot, std::mutex& mutex)
{
    std::thread ended;
    {
        std::lock_guard lock(mutex);
        ended = std::move(slot.thread);
    }
    if (ended.joinable())
        ended.join();
}

void CJobControl::WaitForJobs()
{
    // The list job's thread may start the download job as its last step.
    JoinThread(m_list, m_startMutex);
    JoinThread(m_down, m_startMutex);
    JoinThread(m_refill, m_startMutex);
}

template <typename Job> bool CJobControl::TryStartThread(ST_JOBTHREAD& slot, Job job)
{
    // The last job has returned: its thread ends at once.
    if (slot.thread.joinable())
        slot.thread.join();
    slot.bAlive = true;
    try
    {
        slot.thread = std::thread(
            [job, &slot]
            {
                job();
                slot.bAlive = false;
            });
        return true;
    }
    catch (const std::system_error&)
    {
        slot.bAlive = false;
        return false;
    }
}

void CJobControl::ListThread()
{
    if (GetListFunc(m_core) == LIST_ONEITEM)
        StartAutomaticDownload();
}

void CJobControl::OnGetList()
{
    if (m_core.m_bReady != 1 || m_bClosing)
        return;
    IWindowPort& port = m_core.Port();
    {
        std::lock_guard lock(m_startMutex);
        if (m_core.m_nListState != JOB_IDLE)
        {
            m_core.m_nListState = LIST_STOP;
            m_core.m_listCancel.Raise();
            return;
        }
        // A new list frees the records that a download job still reads.
        if (m_list.bAlive || m_down.bAlive)
            return;
        // The refill reads the records about to be freed. It never waits
        // for the window, so the window thread may wait for it.
        StopRefill();
        if (m_refill.thread.joinable())
            m_refill.thread.join();
        // The new list fetches thumbnails of its own in the thumbnail layout.
        m_core.m_previewCancel.Lower();
        port.ResetGrid();
        port.SetCheck(IDC_SELECTALL, false);
        FreeListRecords(m_core.m_itemList);
        port.ClearThumbnails();
        m_core.m_nListState = JOB_RUNNING;
        m_core.m_listCancel.Lower();
        m_core.m_strCheckAddress.Set({});
        m_core.m_nListType = -1;
        m_core.m_nSite = kSiteTaobao;
        if (TryStartThread(m_list, [this] { ListThread(); }))
            return;
        m_core.m_nListState = JOB_IDLE;
    }
    // Told after the lock is released: a message box may wait for the window.
    port.MessageBox(QStringLiteral("Create thread:GetListFunc failed."));
}

void CJobControl::OnDownload()
{
    if (m_bClosing)
        return;
    {
        std::lock_guard lock(m_startMutex);
        if (m_core.m_nDownState != JOB_IDLE)
        {
            StopDownload();
            return;
        }
        // The list job is still filling the list the download would read;
        // a list of one item starts its download through its own thread.
        if (m_list.bAlive)
            return;
        if (StartDownloadJob())
            return;
    }
    m_core.Port().MessageBox(QStringLiteral("Create thread:DownPicFunc failed."));
}

void CJobControl::StartAutomaticDownload()
{
    if (m_bClosing)
        return;
    {
        std::lock_guard lock(m_startMutex);
        if (m_core.m_nDownState != JOB_IDLE || StartDownloadJob())
            return;
    }
    m_core.Port().MessageBox(QStringLiteral("Create thread:DownPicFunc failed."));
}

bool CJobControl::StartDownloadJob()
{
    if (m_down.bAlive)
        return true;
    m_core.m_nDownState = JOB_RUNNING;
    m_core.m_strCheckAddress.Set({});
    m_downStop = std::make_shared<CDownStop>(m_core.m_nDownState);
    auto job = [this, stop = m_downStop]
    {
        const ST_DOWNOUTCOME outcome = DownPicFunc(m_core, m_pool, *stop);
        std::lock_guard lock(m_outcomeMutex);
        m_downOutcome = outcome;
    };
    if (TryStartThread(m_down, job))
        return true;
    m_core.m_nDownState = JOB_IDLE;
    return false;
}

bool CJobControl::StartRefill()
{
    if (m_bClosing)
        return false;
    std::lock_guard lock(m_startMutex);
    // The list job fills the grid itself; the window does not offer the
    // change of layout while it runs.
    if (m_list.bAlive)
        return false;
    m_core.m_previewCancel.Lower();
    m_core.m_nPreviewState = JOB_RUNNING;
    if (TryStartThread(m_refill, [this] { RefillGrid(m_core); }))
        return true;
    m_core.m_nPreviewState = JOB_IDLE;
    return false;
}

void CJobControl::StopRefill()
{
    if (m_core.m_nPreviewState != JOB_IDLE)
        m_core.m_nPreviewState = PREVIEW_STOP;
    m_core.m_previewCancel.Raise();
}
