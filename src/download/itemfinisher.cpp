// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemfinisher.h"

#include <QCoreApplication>

#include "core/controlids.h"
#include "download/downreport.h"
#include "download/downrun.h"
#include "download/picturefixes.h"
#include "download/savepathguard.h"
#include "download/sidefiles.h"

namespace
{

// Pictures that could not be stored on this machine, or a daemon that
// failed, end the job: the item keeps no done record, so a later download
// fetches its pictures again. Nothing when the item's pictures ended well.
void StopForFailure(CDownRun& run, CDownReport& report, const ST_POOLOUTCOME& outcome)
{
    QString message = outcome.strHalt;
    DownStop reason = DownStop::DaemonGone;
    if (message.isEmpty() && outcome.nUnstored > 0)
    {
        report.PicturesUnstored(outcome.nUnstored);
        reason = outcome.bPathRefused ? DownStop::Path : DownStop::Disk;
        message =
            QCoreApplication::translate("ItemFinisher", "有%1张图片无法保存到%2：%3")
                .arg(QString::number(outcome.nUnstored), outcome.strFolder, outcome.strReason);
    }
    if (message.isEmpty())
        return;
    run.Stop(reason);
    run.ShowStatus(IDC_STATE1, QCoreApplication::translate("ItemFinisher", "下载未完成"));
    run.TellUser(message);
}

} // namespace

CItemFinisher::CItemFinisher(CDownRun& run, IPictureSink& sink, CDownReport& report)
    : m_run(run), m_sink(sink), m_report(report)
{
}

CItemFinisher::~CItemFinisher()
{
    Finish();
}

void CItemFinisher::WaitForRoom(int limit)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this, limit]
                   { return static_cast<int>(m_items.size()) + m_nFinishing < limit; });
}

bool CItemFinisher::IsBusy()
{
    std::lock_guard lock(m_mutex);
    return !m_items.empty() || m_nFinishing > 0;
}

bool CItemFinisher::HasStoredWhole()
{
    std::lock_guard lock(m_mutex);
    return m_bStoredWhole;
}

void CItemFinisher::Queue(ST_QUEUEDITEM item)
{
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        return;
    try
    {
        m_thread = std::thread(&CItemFinisher::FinishItems, this);
    }
    catch (const std::system_error&)
    {
        // Without a thread of its own the item is finished here, before the
        // job reads the next one.
        ST_QUEUEDITEM queued;
        {
            std::lock_guard lock(m_mutex);
            queued = std::move(m_items.front());
            m_items.pop_front();
        }
        FinishItem(queued);
    }
}

void CItemFinisher::Finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_bClosing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CItemFinisher::FinishItems()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this] { return !m_items.empty() || m_bClosing; });
        if (m_items.empty())
            return;
        ST_QUEUEDITEM item = std::move(m_items.front());
        m_items.pop_front();
        ++m_nFinishing;
        lock.unlock();
        FinishItem(item);
        item = {};
        lock.lock();
        --m_nFinishing;
        m_changed.notify_all();
    }
}

void CItemFinisher::FinishItem(ST_QUEUEDITEM& item)
{
    if (item.bShowState)
    {
        m_run.ShowStatus(IDC_STATE1, item.strState);
        m_run.ShowStatus(IDC_STATE2, QCoreApplication::translate("ItemFinisher", "已开始下载图片"));
    }
    const ST_POOLOUTCOME outcome = item.pictures->Await();
    // A stop keeps the item open, as when it comes before the last picture
    // ended; so does a picture a later download may yet store, or one its
    // reader could not find.
    const bool bStopped = m_run.IsStopped() || !outcome.strHalt.isEmpty();
    const bool bWhole = outcome.bComplete && outcome.nUnstored == 0 && outcome.nFailed == 0 &&
                        outcome.nStored > 0 && item.eShortfall == ItemFailure::None && !bStopped;
    if (bStopped && outcome.nUnstored == 0 && outcome.nFailed == 0)
        m_report.ItemStopped(outcome.nStored);
    else
        m_report.ItemEnded(outcome, item.eShortfall);
    if (bWhole && GuardSavePath(item.strSaveRoot, item.strLogFile, DoneRecordPath(item.strFolder)))
        WriteDoneRecord(item.strFirstAddress, item.strFolder);
    // A daemon on another machine keeps its pictures there, out of reach.
    const std::uint16_t flags = m_run.Rules().wFlags;
    if (m_sink.StoresHere() && (flags & SAVE_FIXFORMAT))
        FixPictureFormat(item.arrNames, item.strFolder);
    if (m_sink.StoresHere() && (flags & SAVE_FIXORDER))
        FixPictureOrder(item.arrNames, item.strFolder);
    StopForFailure(m_run, m_report, outcome);
    if (bWhole)
    {
        std::lock_guard lock(m_mutex);
        m_bStoredWhole = true;
    }
}
