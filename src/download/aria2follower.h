// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <QString>

#include "download/picturesink.h"
#include "net/aria2client.h"
#include "net/stopsignal.h"

class IWindowPort;

// A picture handed to the daemon.
struct ST_ARIA2PICTURE
{
    QString strGid;
    QString strAddress;
    QString strPath;   // where the picture lands on this machine's disk
    QString strStatus; // as the daemon last told it; "waiting" before
    QString strError;  // the daemon's words for an error
};

// The pictures of one item handed to the daemon, as the job follows them.
struct ST_ARIA2RUN
{
    std::vector<ST_ARIA2PICTURE> pictures;
    // Not every picture of the item went to the daemon: it refused one, or
    // a stop or its failure came first.
    bool bPartial = false;
    QString strLogFile;
};

// Follows the pictures of every item handed to one daemon at once: one call
// asks the states of the pictures not yet ended of all the items under way
// (those handed over first, up to a bound), so an item is seen to end
// however its pictures end, and the job awaits the items one after another
// in the order they were handed over. A stop takes the pictures not yet
// ended of every item out of the daemon's queue. The first failure of the
// daemon (a refusal, no answer, or an answer that makes no sense) halts the
// hand-over and becomes the message that stops the job, told once.
class CAria2Follower
{
public:
    // bStoresHere: the daemon runs on this machine, where a picture it says
    // it completed must lie in its place.
    CAria2Follower(const CAria2Client& client, bool bStoresHere, IWindowPort& port);

    // Follows the item's pictures from now on, behind those added before.
    void Add(std::shared_ptr<ST_ARIA2RUN> run);
    // A call of the hand-over failed: nothing more is handed over, and
    // nothing more is asked of a daemon that did not answer as aria2 does.
    void Fail(const ST_ARIA2REPLY& reply);
    // Waits until each picture of the run has ended at the daemon, showing
    // the count on the second status line; after a stop or a failure, takes
    // the pictures not yet ended out of the daemon's queue instead. The run
    // is complete when every picture completed and, for a daemon on this
    // machine, lies in its place with the length the daemon gives; an error
    // goes to the log file with the daemon's words. The daemon's failure
    // goes into the strHalt of the first run it leaves unfinished, and of no
    // other. Tells the window the item ended.
    ST_POOLOUTCOME Await(ST_ARIA2RUN& run);

    void RequestStop() { m_stop.Raise(); }
    bool IsStopped() const { return m_stop.IsRaised(); }
    // True once the daemon failed: nothing more is handed over.
    bool IsHalted();

private:
    // Asks the states of the pictures not yet ended of the runs under way;
    // a daemon that fails is asked nothing more.
    void FollowAll();
    // Takes the pictures not yet ended of the runs under way out of the
    // daemon's queue, once.
    void TakeBackUnended();
    // The daemon is asked nothing more: it did not answer as aria2 does, or
    // its pictures were taken back.
    bool FollowsNoMore();
    // The failure of the daemon, for the first run that ends with it.
    QString TakeHalt();
    std::vector<std::shared_ptr<ST_ARIA2RUN>> RunsUnderWay();

    const CAria2Client& m_client;
    const bool m_bStoresHere;
    IWindowPort& m_port;
    CStopSignal m_stop;

    std::mutex m_mutex;
    // All guarded by m_mutex; the pictures' states belong to the thread
    // that awaits the runs.
    std::deque<std::shared_ptr<ST_ARIA2RUN>> m_runs; // under way, in hand-over order
    QString m_strHalt;                               // the daemon's first failure
    bool m_bHalted = false;                          // it failed
    bool m_bSilent = false;                          // it did not answer as aria2 does
    bool m_bHaltTold = false;
    bool m_bTakenBack = false;
};
