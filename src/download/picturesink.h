// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>

#include <QString>

struct ST_ITEMTASK;

// Why a picture that the item's page names was not stored, where a later
// download may yet store it.
enum class PictureFailure : std::uint8_t
{
    None,
    Transfer, // no answer, a time-out, or a body cut short
    Server,   // an error answer of the server other than "gone"
    Size,     // a body outside the size limits
    Address,  // an address the client refuses to fetch
    Daemon,   // the aria2 daemon the picture was handed to failed it
};

// What the pool leaves for the job of one item: whether every picture was
// started and has ended; how many were stored, answered as gone (404, 410:
// nothing is left to store) and failed in transfer, with the cause of the
// first failure; and the pictures that could not be stored on this machine
// (no space, no permission, a name or path refused), with those it did not
// start after the first of them, and why.
struct ST_POOLOUTCOME
{
    bool bComplete = false;
    std::uint32_t nStored = 0;
    std::uint32_t nGone = 0;
    std::uint32_t nFailed = 0;
    PictureFailure eFailure = PictureFailure::None;
    std::uint32_t nUnstored = 0;
    QString strReason; // as the user reads it
    QString strFolder; // the folder of the first picture not stored
    // The first picture not stored lay outside the save path.
    bool bPathRefused = false;
    // The daemon the pictures went to failed: what stops the job.
    QString strHalt;
};

// The pictures of one item in a sink, as the job waits for them.
class IQueuedPictures
{
public:
    virtual ~IQueuedPictures() = default;
    // Waits until the pictures have ended, or after a stop, until those
    // under way have; tells the window the item ended.
    virtual ST_POOLOUTCOME Await() = 0;
};

// Where a download job's pictures go: the job's own pool, or an aria2
// daemon. The job queues each item, awaits its outcome in queue order, and
// stops it through the same three calls, whichever it has.
class IPictureSink
{
public:
    virtual ~IPictureSink() = default;
    // Takes the pictures of an item's task behind those queued before; the
    // task may change or go at once.
    virtual std::unique_ptr<IQueuedPictures> Queue(const ST_ITEMTASK& task) = 0;
    // No picture starts after it; those under way end as the sink lets them.
    virtual void RequestStop() = 0;
    // True once a picture could not be stored: nothing more starts.
    virtual bool IsHalted() = 0;
    // The pictures stored lie on this machine's disk, where the fixes of
    // formats and order reach them.
    virtual bool StoresHere() const = 0;
    // Items queued and not yet finished at most while the job reads the
    // next one, once items are read side by side.
    virtual int ItemsAhead() const = 0;
};
