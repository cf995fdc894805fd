// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemfinisher.h"

#include <QCoreApplication>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "download/aria2handoff.h"
#include "download/downpool.h"
#include "download/downreport.h"
#include "download/picturefixes.h"
#include "download/savepathguard.h"
#include "download/sidefiles.h"

namespace
{

// Pictures that could not be stored on this machine end the job: the item
// keeps no done record, so a later download fetches them again.
void StopForLocalFailure(CVantrelCore& window, const ST_POOLOUTCOME& outcome)
{
    window.m_nUnstored += outcome.nUnstored;
    window.m_nDownState = DOWN_STOP;
    window.Port().SetControlText(IDC_STATE1,
                                 QCoreApplication::translate("ItemFinisher", "下载未完成"));
    window.Port().MessageBox(
        QCoreApplication::translate("ItemFinisher", "有%1张图片无法保存到%2：%3")
            .arg(QString::number(outcome.nUnstored), outcome.strFolder, outcome.strReason));
}

} // namespace

CItemFinisher::CItemFinisher(CVantrelCore& window, CDownPool& pool, CDownReport& report,
                             std::uint16_t flags, const CAria2Handoff* pHandoff)
    : m_window(window), m_pool(pool), m_report(report), m_flags(flags), m_pHandoff(pHandoff)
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
    IWindowPort& port = m_window.Port();
    if (item.bShowState)
    {
        port.SetControlText(IDC_STATE1, item.strState);
        port.SetControlText(IDC_STATE2,
                            QCoreApplication::translate("ItemFinisher", "已开始下载图片"));
    }
    ST_POOLOUTCOME outcome;
    if (item.handed && m_pHandoff != nullptr)
        m_pHandoff->AwaitRun(*item.handed, m_window, outcome);
    else
        m_pool.AwaitRun(*item.run, outcome);
    // A stop request keeps the item open, as when it comes before the last
    // picture ended; so does a picture a later download may yet store, or
    // one its reader could not find.
    const bool bStopped = m_window.m_nDownState == DOWN_STOP;
    const bool bWhole = outcome.bComplete && outcome.nUnstored == 0 && outcome.nFailed == 0 &&
                        outcome.nStored > 0 && item.eShortfall == ItemFailure::None && !bStopped;
    if (bStopped && outcome.nUnstored == 0 && outcome.nFailed == 0)
        m_report.ItemStopped(outcome.nStored);
    else
        m_report.ItemEnded(outcome, item.eShortfall);
    if (bWhole && GuardSavePath(item.strSaveRoot, item.strLogFile, DoneRecordPath(item.strFolder)))
        WriteDoneRecord(item.strFirstAddress, item.strFolder);
    // A daemon on another machine keeps its pictures there, out of reach.
    const bool bStoredHere = m_pHandoff == nullptr || !m_pHandoff->IsRemote();
    if (bStoredHere && (m_flags & SAVE_FIXFORMAT))
        FixPictureFormat(item.arrNames, item.strFolder);
    if (bStoredHere && (m_flags & SAVE_FIXORDER))
        FixPictureOrder(item.arrNames, item.strFolder);
    if (outcome.nUnstored > 0)
        StopForLocalFailure(m_window, outcome);
    if (bWhole)
    {
        std::lock_guard lock(m_mutex);
        m_bStoredWhole = true;
    }
}
