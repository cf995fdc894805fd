// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include <QSet>
#include <QString>

#include "download/itemtask.h"

class IWindowPort;
enum class PictureFailure : std::uint8_t;
struct ST_POOLOUTCOME;

// What a download job did, counted as its items end, and what it tells the
// user of it: a message about an item shows in a box the first time the job
// meets it and on the status line afterwards, so that many items failing
// alike neither hold the job nor bury the window in boxes; the end line
// says how many items and pictures were stored, how many items failed and
// why, or why nothing was done. Any thread may report.
class CDownReport
{
public:
    explicit CDownReport(IWindowPort& port) : m_port(port) {}

    // The reader of an item (titled as the grid shows it) left a message
    // for the user.
    void TellItemMessage(const QString& title, const QString& message);
    // An item was stored whole: it has its done record.
    void ItemStored(std::uint32_t pictures);
    // An item was written into a download manager's list.
    void ItemListed(std::uint32_t pictures);
    // An item ended without its done record, with the pictures it stored.
    void ItemFailed(ItemFailure failure, std::uint32_t pictures);
    // An item an earlier download stored had nothing new.
    void ItemUnchanged();
    // The job had nothing to do, for this reason (nothing was selected).
    void NothingToDo(const QString& reason);
    // A stop ended an item before its pictures did.
    void ItemStopped(std::uint32_t pictures);
    // An item's pictures ended without a stop: whole, or failed by the
    // outcome of its pictures or by what its reader missed.
    void ItemEnded(const ST_POOLOUTCOME& outcome, ItemFailure shortfall);

    // Pictures that could not be stored on this machine.
    void PicturesUnstored(std::uint32_t pictures);

    // Items that ended without their done record.
    std::uint32_t FailedItems() const;
    std::uint32_t Unstored() const;
    // Items stored whole or listed, and every picture stored or listed,
    // those of failed items too.
    std::uint32_t StoredItems() const;
    std::uint32_t StoredPictures() const;
    // True once an item was written into a download manager's list.
    bool Listed() const;

    // The job's last status line: the phase ("下载完毕", "下载未完成" when an
    // item failed, "下载已终止" after a stop) and what was stored.
    QString EndLine(bool bStopped) const;

private:
    IWindowPort& m_port;
    mutable std::mutex m_mutex;
    QSet<QString> m_told;                            // guarded by m_mutex
    std::uint32_t m_nItems = 0;                      // guarded by m_mutex
    std::uint32_t m_nPictures = 0;                   // guarded by m_mutex
    std::uint32_t m_nUnchanged = 0;                  // guarded by m_mutex
    std::uint32_t m_nUnstored = 0;                   // guarded by m_mutex
    bool m_bListed = false;                          // guarded by m_mutex
    QString m_strNothingToDo;                        // guarded by m_mutex
    std::map<ItemFailure, std::uint32_t> m_failures; // guarded by m_mutex
};

// The failure an item's pictures leave it with.
ItemFailure FailureOfPictures(PictureFailure failure);
