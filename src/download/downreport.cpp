// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downreport.h"

#include <algorithm>

#include <QCoreApplication>

#include "core/controlids.h"
#include "core/windowport.h"
#include "download/picturesink.h"

namespace
{

// Why items failed, in a word each, as the end line names the cause.
QString FailureWord(ItemFailure failure)
{
    switch (failure)
    {
    case ItemFailure::PageNotRead:
        return QCoreApplication::translate("DownReport", "页面读取失败");
    case ItemFailure::PageNotUnderstood:
        return QCoreApplication::translate("DownReport", "页面无法识别");
    case ItemFailure::NoPictures:
        return QCoreApplication::translate("DownReport", "没有找到图片");
    case ItemFailure::Description:
        return QCoreApplication::translate("DownReport", "描述读取失败");
    case ItemFailure::Transfer:
        return QCoreApplication::translate("DownReport", "网络中断");
    case ItemFailure::Server:
        return QCoreApplication::translate("DownReport", "服务器出错");
    case ItemFailure::Size:
        return QCoreApplication::translate("DownReport", "图片大小超出设置");
    case ItemFailure::Address:
        return QCoreApplication::translate("DownReport", "网址被拒绝");
    case ItemFailure::NotStored:
        return QCoreApplication::translate("DownReport", "无法保存");
    case ItemFailure::Daemon:
        return QCoreApplication::translate("DownReport", "aria2未能下载");
    case ItemFailure::None:
        // Gives the empty string below. EndLine asks only for a cause found in m_failures, and
        // ItemEnded never files an item under None.
        break;
    }
    return {};
}

} // namespace

// Carries the pool's cause over to the item's. None becomes NoPictures, so the result always names
// a failure that FailureWord has words for.
ItemFailure FailureOfPictures(PictureFailure failure)
{
    switch (failure)
    {
    case PictureFailure::Transfer:
        return ItemFailure::Transfer;
    case PictureFailure::Server:
        return ItemFailure::Server;
    case PictureFailure::Size:
        return ItemFailure::Size;
    case PictureFailure::Address:
        return ItemFailure::Address;
    case PictureFailure::Daemon:
        return ItemFailure::Daemon;
    case PictureFailure::None:
        break;
    }
    return ItemFailure::NoPictures;
}

// The message text alone decides what is shown, not the title: the first item with a given message
// gets a box, later ones with the same text only a line in the status control.
void CDownReport::TellItemMessage(const QString& title, const QString& message)
{
    bool bFirst = false;
    {
        // Looking up and inserting under one lock keeps two threads with the same message from
        // both being first. The lock is gone before the port is called, so an open box holds up no
        // thread that is counting.
        std::lock_guard lock(m_mutex);
        bFirst = !m_told.contains(message);
        m_told.insert(message);
    }
    if (bFirst)
        m_port.MessageBox(
            QCoreApplication::translate("DownReport", "%1\n\n宝贝：%2").arg(message, title));
    else
        m_port.SetControlText(
            IDC_STATE2, QCoreApplication::translate("DownReport", "%1：%2").arg(title, message));
}

void CDownReport::ItemStored(std::uint32_t pictures)
{
    std::lock_guard lock(m_mutex);
    ++m_nItems;
    m_nPictures += pictures;
}

void CDownReport::ItemListed(std::uint32_t pictures)
{
    std::lock_guard lock(m_mutex);
    ++m_nItems;
    m_nPictures += pictures;
    // One listed item switches the wording of the whole end line, whose counts then cover stored
    // items as well.
    m_bListed = true;
}

// Pictures stored before the item failed still count, but the item itself stays out of m_nItems.
void CDownReport::ItemFailed(ItemFailure failure, std::uint32_t pictures)
{
    std::lock_guard lock(m_mutex);
    // A cause enters the map with its first failure, so the map's size is the number of different
    // causes, which EndLine relies on.
    ++m_failures[failure];
    m_nPictures += pictures;
}

void CDownReport::ItemUnchanged()
{
    std::lock_guard lock(m_mutex);
    ++m_nUnchanged;
}

void CDownReport::NothingToDo(const QString& reason)
{
    std::lock_guard lock(m_mutex);
    m_strNothingToDo = reason;
}

// The item counts as neither stored nor failed; only its pictures are added.
void CDownReport::ItemStopped(std::uint32_t pictures)
{
    std::lock_guard lock(m_mutex);
    m_nPictures += pictures;
}

// Files the item under the first test that holds, so with 5 stored, 2 unstored and 1 failed it is
// NotStored with 5 pictures. Gone pictures are not tested: 3 stored and 2 gone is a stored item,
// while all gone ends as NoPictures. A run cut short by a stop is incomplete too and would land in
// NotStored; ItemStopped counts such an item without a failure.
void CDownReport::ItemEnded(const ST_POOLOUTCOME& outcome, ItemFailure shortfall)
{
    if (outcome.nUnstored > 0)
        ItemFailed(ItemFailure::NotStored, outcome.nStored);
    else if (outcome.nFailed > 0)
        ItemFailed(FailureOfPictures(outcome.eFailure), outcome.nStored);
    else if (!outcome.bComplete) // the job halted on another item's pictures
        ItemFailed(ItemFailure::NotStored, outcome.nStored);
    else if (shortfall != ItemFailure::None)
        ItemFailed(shortfall, outcome.nStored);
    else if (outcome.nStored == 0)
        ItemFailed(ItemFailure::NoPictures, 0);
    else
        ItemStored(outcome.nStored);
}

// A tally of its own, read through Unstored; the end line does not use it.
void CDownReport::PicturesUnstored(std::uint32_t pictures)
{
    std::lock_guard lock(m_mutex);
    m_nUnstored += pictures;
}

std::uint32_t CDownReport::Unstored() const
{
    std::lock_guard lock(m_mutex);
    return m_nUnstored;
}

std::uint32_t CDownReport::StoredItems() const
{
    std::lock_guard lock(m_mutex);
    return m_nItems;
}

std::uint32_t CDownReport::StoredPictures() const
{
    std::lock_guard lock(m_mutex);
    return m_nPictures;
}

bool CDownReport::Listed() const
{
    std::lock_guard lock(m_mutex);
    return m_bListed;
}

std::uint32_t CDownReport::FailedItems() const
{
    std::lock_guard lock(m_mutex);
    std::uint32_t failed = 0;
    for (const auto& [failure, count] : m_failures)
        failed += count;
    return failed;
}

QString CDownReport::EndLine(bool bStopped) const
{
    std::lock_guard lock(m_mutex);
    QString counts = m_bListed
                         ? QCoreApplication::translate("DownReport", "已写入%1个图集的%2个图片网址")
                               .arg(m_nItems)
                               .arg(m_nPictures)
                         : QCoreApplication::translate("DownReport", "已保存%1个图集，%2张图片")
                               .arg(m_nItems)
                               .arg(m_nPictures);
    if (m_nUnchanged > 0)
        counts +=
            QCoreApplication::translate("DownReport", "，%1个图集没有新图片").arg(m_nUnchanged);
    // The reason replaces the counts, unchanged items included, but a failure clause is still
    // appended to it below.
    if (!m_strNothingToDo.isEmpty())
        counts = m_strNothingToDo;
    // Summed in this loop because FailedItems takes m_mutex itself, which is already held here.
    std::uint32_t failed = 0;
    auto most = m_failures.end();
    for (auto failure = m_failures.begin(); failure != m_failures.end(); ++failure)
    {
        failed += failure->second;
        // Strictly greater, so of two causes with equal counts the one met first stays.
        if (most == m_failures.end() || failure->second > most->second)
            most = failure;
    }
    QString phase = QCoreApplication::translate("DownReport", "下载完毕");
    // Failures outrank a stop: a stopped job with a failed item reads as unfinished, not as
    // stopped.
    if (failed > 0)
    {
        phase = QCoreApplication::translate("DownReport", "下载未完成");
        // With Transfer 3 and Server 1 the clause gives 4 failed items and names Transfer, with 等
        // added for the other cause.
        const QString cause =
            m_failures.size() > 1
                ? QCoreApplication::translate("DownReport", "%1等").arg(FailureWord(most->first))
                : FailureWord(most->first);
        counts += QCoreApplication::translate("DownReport", "；%1个图集失败（%2）")
                      .arg(failed)
                      .arg(cause);
    }
    else if (bStopped)
    {
        phase = QCoreApplication::translate("DownReport", "下载已终止");
    }
    // Both texts go in with one arg call, so a percent sign followed by a digit inside counts is
    // not taken for a place marker.
    return QCoreApplication::translate("DownReport", "%1：%2").arg(phase, counts);
}
