// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <QString>
#include <QStringList>

#include "download/itemtask.h"
#include "download/picturesink.h"

class CDownReport;
class CDownRun;

// An item whose pictures the sink stores, as the job keeps it to finish it
// once they have ended.
struct ST_QUEUEDITEM
{
    std::unique_ptr<IQueuedPictures> pictures;
    ItemFailure eShortfall = ItemFailure::None; // what its reader missed
    QString strState;        // the first status line while its pictures are stored
    bool bShowState = false; // read ahead: the status lines follow when its turn comes
    QString strFirstAddress; // what its done record holds
    QStringList arrNames;    // its pictures, within strFolder or absolute
    QString strFolder;       // ends with "/"
    QString strSaveRoot;
    QString strLogFile;
};

// Finishes the items of a download job one after another, in the order the
// job queued them, while the job reads the next ones: waits for an item's
// pictures, then writes its done record (only when its reader found every
// picture, each picture was stored or answered as gone, at least one was
// stored, and the job was not stopped), counts the item in the job's report,
// fixes its pictures' formats and order as the job's options ask where the
// sink stores on this machine, and stops the job when pictures could not be
// stored on this machine or the daemon failed. Its own thread does it; when
// that cannot be started, Queue does.
class CItemFinisher
{
public:
    CItemFinisher(CDownRun& run, IPictureSink& sink, CDownReport& report);
    ~CItemFinisher();
    CItemFinisher(const CItemFinisher&) = delete;
    CItemFinisher& operator=(const CItemFinisher&) = delete;

    // Waits until fewer than limit items are queued or being finished.
    void WaitForRoom(int limit);
    // True while an item is queued or being finished.
    bool IsBusy();
    // True once an item of the job had every picture stored.
    bool HasStoredWhole();
    void Queue(ST_QUEUEDITEM item);
    // Waits until every queued item is finished.
    void Finish();

private:
    void FinishItems();
    void FinishItem(ST_QUEUEDITEM& item);

    CDownRun& m_run;
    IPictureSink& m_sink;
    CDownReport& m_report;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ST_QUEUEDITEM> m_items; // guarded by m_mutex
    int m_nFinishing = 0;              // guarded by m_mutex
    bool m_bClosing = false;           // guarded by m_mutex
    bool m_bStoredWhole = false;       // guarded by m_mutex
    std::thread m_thread;
};
