// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemloop.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QCoreApplication>

#include "core/controlids.h"
#include "download/downpool.h"
#include "download/downreport.h"
#include "download/downrun.h"
#include "download/itemfinisher.h"
#include "download/itemfolder.h"
#include "download/itempagereader.h"
#include "download/itempagefetch.h"
#include "download/readahead.h"
#include "download/itemtask.h"
#include "download/offerpagereader.h"
#include "download/picturenaming.h"
#include "download/savepathguard.h"
#include "download/sidefiles.h"
#include "text/filename.h"

namespace
{

// Items read side by side at most.
constexpr int kMostReaders = 8;

void ReadPictures(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task)
{
    if (IsStoredBefore(run, task))
    {
        task.bClosed = true;
        return;
    }
    switch (run.Inputs().eReader)
    {
    case ItemReader::Items:
        ReadItemPage(run, pages, task);
        break;
    case ItemReader::Offers:
        ReadOfferPage(run, pages, task);
        break;
    case ItemReader::Refused:
        run.TellUser(QStringLiteral("Error ListType Code."));
        break;
    case ItemReader::None:
        break;
    }
    // The item's main video comes after all of its pictures.
    if (!task.strVideoFound.isEmpty() && !IsItemClosed(run, task))
        AddVideoInfo(run, task, task.strVideoFound);
}

// An item read for the download manager's list only: its addresses go to
// a list file named by its title, and nothing is stored.
void WriteItemList(const CDownRun& run, const ST_ITEMTASK& task)
{
    QString title = run.Record(task).strTitle;
    FitNameBytes(title, 4); // room for ".lst"
    const QString list = task.strFolder + title + QStringLiteral(".lst");
    if (GuardSavePath(task.strSaveRoot, task.strLogFile, list))
        WriteThunderList(list, task.arrUrls);
}

// An item read without a picture to store: what its reader told, and why
// it failed; an item an earlier download stored whole is no failure.
void CountItemWithoutPictures(CDownReport& report, const ST_ITEMTASK& task)
{
    if (task.bClosed)
        report.ItemUnchanged();
    else
        report.ItemFailed(
            task.eShortfall == ItemFailure::None ? ItemFailure::NoPictures : task.eShortfall, 0);
}

// What the finisher needs of an item once its pictures are in the sink.
ST_QUEUEDITEM QueuedItem(std::unique_ptr<IQueuedPictures> pictures, const QString& state,
                         const ST_ITEMTASK& task)
{
    return {std::move(pictures), task.eShortfall,      state,
            task.bQuiet,         task.arrUrls.first(), task.arrNames,
            task.strFolder,      task.strSaveRoot,     task.strLogFile};
}

// The items of one job, read, handed to the sink and finished.
class CItemLoop
{
public:
    CItemLoop(CDownRun& run, CDownPool& pool, IPictureSink& sink, CDownReport& report)
        : m_run(run), m_sink(sink), m_report(report), m_nThreads(run.Inputs().downSet.nThreads),
          m_nReaders(std::max(std::min(m_nThreads, kMostReaders), 1)),
          m_nCount(run.Inputs().records.size()), m_finisher(run, sink, report)
    {
        m_blank.strFolder = run.Inputs().strSaveFolder;
        m_blank.strSaveRoot = run.Inputs().strSaveRoot;
        m_blank.strLogFile = run.Inputs().strLogFile;
        m_done.strLastFolder = m_blank.strFolder;
        for (int k = 0; k < m_nReaders; ++k)
            m_pages.push_back(
                std::make_unique<CItemPageFetch>(pool.CancelSignal(), run.StopSignal(), &pool,
                                                 run.Forms().Today(), run.CoolDownTeller()));
    }

    ST_ITEMSDONE Run()
    {
        for (qsizetype i = 0; i < m_nCount; ++i)
        {
            const bool bPipelined = m_nThreads > 1 && m_finisher.HasStoredWhole();
            if (bPipelined && !m_readAhead)
                ReadAheadFrom(i);
            m_finisher.WaitForRoom(bPipelined ? m_sink.ItemsAhead() : 1);
            if (IsStopped())
                break;
            std::optional<ST_ITEMTASK> task = m_readAhead ? TakeReadAhead(i) : ReadHere(i);
            if (!task)
                break;
            m_done.arrMadeFolders += task->arrMadeFolders;
            m_done.strLastFolder = task->strFolder;
            if (!m_run.IsStopped())
                HandOver(*task, ItemState(i));
        }
        // Items read and never taken (the job was stopped) may have made
        // folders too.
        if (m_readAhead)
        {
            for (const ST_ITEMTASK& left : m_readAhead->End())
                m_done.arrMadeFolders += left.arrMadeFolders;
        }
        m_finisher.Finish();
        return m_done;
    }

private:
    bool IsStopped() { return m_run.IsStopped() || m_sink.IsHalted(); }

    QString ItemState(qsizetype i) const
    {
        return QCoreApplication::translate("DownJob", "正在下载第%1/%2个图集")
            .arg(i + 1)
            .arg(m_nCount);
    }

    // Once an item was stored whole, as many items as there are threads (at
    // most 8) are read side by side, and taken in their order: a full disk,
    // a login page or a stop on the first item leaves the next one
    // untouched. With one thread, an item is read only once the one before
    // it is stored.
    void ReadAheadFrom(qsizetype first)
    {
        ST_ITEMTASK quiet = m_blank;
        quiet.bQuiet = true;
        m_readAhead.emplace(
            m_nReaders, static_cast<std::size_t>(first), static_cast<std::size_t>(m_nCount),
            std::move(quiet),
            [this](ST_ITEMTASK& task, std::size_t position, std::size_t reader)
            {
                task.nItem = static_cast<int>(position);
                ReadPictures(m_run, *m_pages[reader], task);
            },
            [this] { return IsStopped(); });
    }

    // The item read ahead; its status lines show now, or when its turn to
    // be stored comes.
    std::optional<ST_ITEMTASK> TakeReadAhead(qsizetype i)
    {
        std::optional<ST_ITEMTASK> task = m_readAhead->Take(static_cast<std::size_t>(i));
        if (!task)
            return task;
        task->bQuiet = m_finisher.IsBusy();
        if (!task->bQuiet)
            m_run.ShowStatus(IDC_STATE1, ItemState(i));
        return task;
    }

    ST_ITEMTASK ReadHere(qsizetype i)
    {
        ST_ITEMTASK task = m_blank;
        task.nItem = static_cast<int>(i);
        task.bQuiet = m_finisher.IsBusy();
        if (!task.bQuiet)
        {
            m_run.ShowStatus(IDC_STATE1, ItemState(i));
            m_run.ShowStatus(IDC_STATE2, QStringLiteral("......"));
        }
        ReadPictures(m_run, *m_pages.front(), task);
        return task;
    }

    // The item's pictures go to the sink, or into a download manager's
    // list; an item without pictures is only counted.
    void HandOver(const ST_ITEMTASK& task, const QString& state)
    {
        if (!task.strMessage.isEmpty())
            m_report.TellItemMessage(m_run.Record(task).strTitle, task.strMessage);
        if (task.arrUrls.isEmpty())
        {
            CountItemWithoutPictures(m_report, task);
            return;
        }
        m_done.nPictures += static_cast<std::uint64_t>(task.arrUrls.size());
        if (m_run.Rules().wFlags & SAVE_THUNDERONLY)
        {
            WriteItemList(m_run, task);
            m_report.ItemListed(static_cast<std::uint32_t>(task.arrUrls.size()));
            return;
        }
        if (!task.bQuiet)
            m_run.ShowStatus(IDC_STATE2, QCoreApplication::translate("DownJob", "已开始下载图片"));
        ++m_done.nQueued;
        m_finisher.Queue(QueuedItem(m_sink.Queue(task), state, task));
    }

    CDownRun& m_run;
    IPictureSink& m_sink;
    CDownReport& m_report;
    const int m_nThreads;
    const int m_nReaders;
    const qsizetype m_nCount;
    ST_ITEMTASK m_blank;
    ST_ITEMSDONE m_done;
    std::vector<std::unique_ptr<CItemPageFetch>> m_pages;
    // The finisher ends after the readers: it waits for the last items'
    // pictures.
    CItemFinisher m_finisher;
    std::optional<CReadAhead> m_readAhead;
};

} // namespace

ST_ITEMSDONE DownloadItems(CDownRun& run, CDownPool& pool, IPictureSink& sink, CDownReport& report)
{
    return CItemLoop(run, pool, sink, report).Run();
}
