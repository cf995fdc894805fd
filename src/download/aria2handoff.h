// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QString>

#include "download/aria2failuretext.h"
#include "download/aria2follower.h"
#include "download/picturesink.h"
#include "net/aria2client.h"
#include "settings/programoptions.h"

class IWindowPort;
struct ST_ITEMTASK;

// Hands the pictures of a download job to an aria2 daemon instead of the
// job's own pool, and follows them there. The items are read and named as
// for the pool; each picture goes to the daemon with the folder and the name
// the pool would store it under (below the daemon's own save path, for a
// daemon on another machine) and the headers the pool would send. The
// login's cookies go only to a daemon on this machine. The daemon keeps a
// queue of its own, so items are handed over as they are read, each in one
// call, and all those under way are followed at once. The window sees each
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
    // Hands over the pictures of an item, in page order, in one call; none
    // after a stop or once the daemon failed. A picture the daemon refuses
    // marks the run as refused and halts the hand-over.
    std::shared_ptr<ST_ARIA2RUN> HandOver(const ST_ITEMTASK& task);

    std::unique_ptr<IQueuedPictures> Queue(const ST_ITEMTASK& task) override;
    void RequestStop() override { m_follower.RequestStop(); }
    bool IsHalted() override { return m_follower.IsHalted(); }
    bool StoresHere() const override { return !IsRemote(); }
    int ItemsAhead() const override;

private:
    // The folder a picture goes into, as the daemon names it.
    QString DaemonFolder(const QString& localFolder) const;

    ST_ARIA2TARGET m_target;
    QString m_strLocalSaveRoot;
    CAria2Client m_client;
    CAria2Follower m_follower;
};
