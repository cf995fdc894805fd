// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "download/picturesink.h"
#include "net/aria2client.h"
#include "net/stopsignal.h"
#include "settings/programoptions.h"

class IWindowPort;
struct ST_ITEMTASK;

// A picture handed to the daemon.
struct ST_ARIA2PICTURE
{
    QString strGid;
    QString strAddress;
    QString strPath;   // where the picture lands on this machine's disk
    QString strStatus; // as the daemon last told it
    QString strError;  // the daemon's words for an error
};

// The pictures of one item handed to the daemon, as the job follows them.
struct ST_ARIA2RUN
{
    std::vector<ST_ARIA2PICTURE> pictures;
    // Set when the daemon could not take every picture: the message that
    // stops the job.
    QString strHalt;
    QString strLogFile;
};

// Hands the pictures of a download job to an aria2 daemon instead of the
// job's own pool, and follows them there. The items are read and named as
// for the pool; each picture goes to the daemon with the folder and the name
// the pool would store it under (below the daemon's own save path, for a
// daemon on another machine) and the headers the pool would send. The
// login's cookies go only to a daemon on this machine. The window sees each
// item's progress and end as it does from the pool.
class CAria2Handoff : public IPictureSink
{
public:
    CAria2Handoff(ST_ARIA2TARGET target, QString strLocalSaveRoot, IWindowPort& port);

    // A daemon on another machine stores under a save path of its own: the
    // pictures never come to this machine's disk.
    bool IsRemote() const { return !m_target.strSaveDir.isEmpty(); }
    // Asks the daemon before anything is handed over; empty when it answers
    // and takes the secret, else the message that stops the job.
    QString Check() const;
    // Hands over the pictures of an item, in page order. A refusal of the
    // daemon ends the hand-over and sets the run's strHalt.
    std::shared_ptr<ST_ARIA2RUN> HandOver(const ST_ITEMTASK& task) const;
    // Follows the run until each picture has ended at the daemon, showing
    // the count on the second status line, or until a stop request, which
    // takes the pictures not yet ended out of the daemon's queue. The run is
    // complete when every picture completed, and, for a daemon on this
    // machine, lies in its place with the length the daemon gives; an error
    // goes to the log file with the daemon's words. A daemon that no longer
    // answers, or answers with no state of its downloads, leaves the
    // message that halts the job in the outcome's strHalt.
    ST_POOLOUTCOME AwaitRun(ST_ARIA2RUN& run) const;

    std::unique_ptr<IQueuedPictures> Queue(const ST_ITEMTASK& task) override;
    void RequestStop() override { m_stop.Raise(); }
    bool IsHalted() override { return false; }
    bool StoresHere() const override { return !IsRemote(); }

private:
    // The folder a picture goes into, as the daemon names it.
    QString DaemonFolder(const QString& localFolder) const;
    // Takes the daemon's states of the run's pictures (a picture said to be
    // complete that is not in its place is an error); how many completed.
    int TakeStatuses(ST_ARIA2RUN& run, const std::vector<ST_ARIA2STATUS>& statuses) const;
    // Takes the pictures not yet ended out of the daemon's queue.
    void RemoveUnended(const ST_ARIA2RUN& run) const;

    ST_ARIA2TARGET m_target;
    QString m_strLocalSaveRoot;
    CAria2Client m_client;
    IWindowPort& m_port;
    CStopSignal m_stop;
};

// What the user reads when the daemon could not be used.
QString Aria2FailureText(const ST_ARIA2REPLY& reply);
