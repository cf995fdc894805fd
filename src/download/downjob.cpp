// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downjob.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>

#include "core/controlids.h"
#include "core/shownstoredtext.h"
#include "download/aria2handoff.h"
#include "core/storedtexts.h"
#include "core/vantrelcore.h"
#include "download/downpool.h"
#include "download/downreport.h"
#include "download/itemtask.h"
#include "download/itemfinisher.h"
#include "download/itemreaders.h"
#include "download/itempages.h"
#include "download/itempagereader.h"
#include "download/offerpagereader.h"
#include "download/savepathguard.h"
#include "list/pagereading.h"
#include "download/sidefiles.h"
#include "text/filename.h"
#include "text/pageforms.h"

namespace
{

QString LogFile(const CVantrelCore& window)
{
    return window.m_strAppDir + QStringLiteral("log.err");
}

constexpr int kListTypeOffers = 2;
// Items queued or being stored at most while the job reads the next one.
constexpr int kItemsAhead = 4;
// Items read side by side at most.
constexpr int kMostReaders = 8;
constexpr int kLastSite = 19;

const int kJobControls[] = {IDC_SITE,     IDC_GETLIST, IDC_SETPATH, IDC_URL,
                            IDC_SAVEPATH, IDC_RATING1, IDC_RATING2, IDC_RATING3};

// The save path box as a folder ending with "/"; empty when it is empty.
QString SaveRoot(CVantrelCore& window)
{
    QString root = window.Port().ControlText(IDC_SAVEPATH).trimmed();
    if (!root.isEmpty() && !root.endsWith(u'/'))
        root += u'/';
    return root;
}

// A job that cannot start tells the user why, in a box and on the status
// line, where it stays after the box is gone.
void RefuseStart(IWindowPort& port, const QString& problem)
{
    port.MessageBox(problem);
    port.SetControlText(IDC_STATE1,
                        QCoreApplication::translate("DownJob", "无法下载：%1").arg(problem));
    port.SetControlText(IDC_STATE2, QString());
}

// The save folder of the job: the save path, then the shop and sub folders
// of the list; the levels it made go to made. Empty (after telling the
// user) when it cannot be used.
QString SaveFolder(CVantrelCore& window, const QString& root, QStringList& made)
{
    IWindowPort& port = window.Port();
    if (root.isEmpty())
    {
        RefuseStart(port, QCoreApplication::translate("DownJob", "请先设置保存路径"));
        return {};
    }
    QString folder = root + window.m_strShopDir.Get() + window.m_strSubDir.Get();
    if (!GuardSavePath(root, LogFile(window), folder) || !EnsureSavePath(port, folder, &made))
    {
        RefuseStart(port, QCoreApplication::translate("DownJob", "请检测设置的保存路径是否有误"));
        return {};
    }
    return folder;
}

// The selected items, by position in the item list, in grid order.
QList<int> TakeSelection(CVantrelCore& window)
{
    const int count = window.m_itemList.Count();
    QList<int> taken;
    for (const int item : window.Port().SelectedGridItems())
    {
        if (item >= 0 && item < count)
            taken.append(item);
    }
    return taken;
}

bool HasReader(const CVantrelCore& window)
{
    return window.m_nSite >= 0 && window.m_nSite <= kLastSite;
}

bool ReadsOffers(const CVantrelCore& window)
{
    return window.m_nSite == kSiteTaobao && window.m_nListType == kListTypeOffers;
}

void ReadPictures(CVantrelCore& window, const ST_SAVESET& rules, const CPageForms& forms,
                  CItemPages& pages, ST_ITEMTASK& task, int item)
{
    if (!HasReader(window))
        window.Port().MessageBox(QStringLiteral("Error ListType Code."));
    else if (ReadsOffers(window))
        ReadOfferPage(window, rules, forms, pages, task, item);
    else if (window.m_nSite == kSiteTaobao)
        ReadItemPage(window, rules, forms, pages, task, item);
}

// An item read for the download manager's list only: its addresses go to
// a list file named by its title, and nothing is stored.
void WriteItemList(CVantrelCore& window, const ST_ITEMTASK& task, int item)
{
    QString title = window.m_itemList.At(item).strTitle;
    FitNameBytes(title, 4); // room for ".lst"
    const QString list = task.strFolder + title + QStringLiteral(".lst");
    if (GuardSavePath(task.strSaveRoot, task.strLogFile, list))
        WriteThunderList(list, task.arrUrls);
}

// What the finisher needs of an item once its pictures have ended.
ST_QUEUEDITEM QueuedItem(std::shared_ptr<ST_POOLRUN> run, std::shared_ptr<ST_ARIA2RUN> handed,
                         const QString& state, const ST_ITEMTASK& task)
{
    return {std::move(run),   std::move(handed),    task.eShortfall, state,
            task.bQuiet,      task.arrUrls.first(), task.arrNames,   task.strFolder,
            task.strSaveRoot, task.strLogFile};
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

// Where the items handed to a daemon on another machine keep their folders
// on this one: the done records and side files of each, beside no picture.
QString Aria2RecordsRoot(const CVantrelCore& window)
{
    return window.m_strAppDir + QStringLiteral("aria2/");
}

// The running state at the job's start; a stop request that came meanwhile
// stays.
void MarkRunning(CVantrelCore& window)
{
    std::uint8_t state = window.m_nDownState;
    while (state != DOWN_STOP && !window.m_nDownState.compare_exchange_weak(state, JOB_RUNNING))
    {
    }
}

} // namespace

void DownJobBegin(CVantrelCore& window)
{
    IWindowPort& port = window.Port();
    MarkRunning(window);
    port.SetControlText(IDC_DOWNLOAD, QCoreApplication::translate("DownJob", "终止下载"));
    for (const int id : kJobControls)
        port.EnableControl(id, false);
}

void DownJobEnd(CVantrelCore& window, const CDownReport& report)
{
    IWindowPort& port = window.Port();
    const bool bStopped = window.m_nDownState.exchange(JOB_IDLE) == DOWN_STOP;
    window.m_nFailedItems = report.FailedItems();
    port.SetControlText(IDC_DOWNLOAD, QCoreApplication::translate("DownJob", "下载"));
    for (const int id : kJobControls)
        port.EnableControl(id, true);
    port.SetControlText(IDC_STATE1, report.EndLine(bStopped));
    port.SetControlText(IDC_STATE2, QString());
}

void DownPicFunc(CVantrelCore& window, CDownPool& pool)
{
    IWindowPort& port = window.Port();
    {
        std::lock_guard lock(window.m_settingsMutex);
        ReadExtSettings(window.m_ext, window.m_strAppDir);
    }
    // A slot outside the settings has no options; its items are refused one
    // by one below.
    const ST_SLOTSETTINGS slot = window.TakeSlotSettings();
    const ST_DOWNSET& downSet = slot.downSet;
    const std::uint16_t flags = slot.saveSet.wFlags;
    const CPageForms forms(window.m_bTodayPages);

    window.m_nUnstored = 0;
    window.m_nFailedItems = 0;
    CDownReport report(port);
    // The pictures go to an aria2 daemon when one is chosen (a download
    // manager list stores nothing). One on another machine stores below its
    // own save path: on this machine the items' folders, with their done
    // records and side files, lie in the program folder instead.
    ST_ARIA2TARGET target = window.Aria2Target();
    const bool bHandOff = target.bEnabled && !(flags & SAVE_THUNDERONLY);
    const bool bRemote = bHandOff && !target.strSaveDir.isEmpty();
    const QString saveRoot = bRemote ? Aria2RecordsRoot(window) : SaveRoot(window);
    std::optional<CAria2Handoff> handoff;
    if (bHandOff)
    {
        handoff.emplace(std::move(target), saveRoot);
        // Nothing is read or handed over before the daemon has answered.
        if (const QString problem = handoff->Check(); !problem.isEmpty())
        {
            RefuseStart(port, problem);
            window.m_nDownState = JOB_IDLE;
            return;
        }
    }
    QStringList madeFolders;
    const QString saveFolder = SaveFolder(window, saveRoot, madeFolders);
    if (saveFolder.isEmpty())
    {
        window.m_nDownState = JOB_IDLE;
        return;
    }
    // A path typed into the box is remembered as one chosen with the folder
    // chooser is, so the next start offers the folder last downloaded into.
    if (!bRemote)
        window.RememberSavePath(saveRoot);
    StampFolderTime(saveFolder, QDateTime::currentSecsSinceEpoch());
    DownJobBegin(window);

    const QString logFile = LogFile(window);
    const ST_POOLSETTINGS poolSettings{downSet.nThreads, downSet.nTimeout, downSet.nMinKB,
                                       downSet.nMaxKB};

    const QList<int> selection = TakeSelection(window);
    window.m_itemList.nSelCount = static_cast<std::int32_t>(selection.size());
    if (selection.isEmpty())
    {
        port.MessageBox(ShownStoredText(kStoredNoSelectionMessage));
        report.NothingToDo(QCoreApplication::translate("DownJob", "没有选中图集"));
    }

    // With more than one thread the job reads the next items while the pool
    // stores the earlier ones' pictures, once one item was stored whole: a
    // full disk, a login page or a stop on the first item leaves the next
    // one untouched. Then as many items as there are threads (at most 8) are
    // read side by side, and taken in their order. With one thread, an item
    // is read only once the one before it is stored.
    pool.BeginJob(poolSettings.nThreads);
    std::uint64_t total = 0;
    QString lastFolder = saveFolder;
    {
        // The finisher ends after the readers: it waits for the last items'
        // pictures.
        CItemFinisher finisher(window, pool, report, flags, handoff ? &*handoff : nullptr);
        ST_ITEMTASK blank;
        blank.strFolder = saveFolder;
        blank.strSaveRoot = saveRoot;
        blank.strLogFile = logFile;
        const int readerCount = std::min(poolSettings.nThreads, kMostReaders);
        std::vector<std::unique_ptr<CItemPages>> pages;
        for (int k = 0; k < std::max(readerCount, 1); ++k)
            pages.push_back(std::make_unique<CItemPages>(pool.CancelSignal(), &pool, forms.Today(),
                                                         CoolDownTeller(port)));
        std::optional<CItemReaders> readers;
        for (qsizetype i = 0; i < selection.size(); ++i)
        {
            const bool bPipelined = poolSettings.nThreads > 1 && finisher.HasStoredWhole();
            if (bPipelined && !readers)
            {
                ST_ITEMTASK quiet = blank;
                quiet.bQuiet = true;
                readers.emplace(
                    readerCount, static_cast<std::size_t>(i),
                    static_cast<std::size_t>(selection.size()), std::move(quiet),
                    [&](ST_ITEMTASK& task, std::size_t position, std::size_t reader)
                    {
                        ReadPictures(window, slot.saveSet, forms, *pages[reader], task,
                                     selection[static_cast<qsizetype>(position)]);
                    },
                    [&window, &pool]
                    { return window.m_nDownState == DOWN_STOP || pool.IsHalted(); });
            }
            finisher.WaitForRoom(bPipelined ? kItemsAhead : 1);
            if (window.m_nDownState == DOWN_STOP || pool.IsHalted())
                break;
            const QString state = QCoreApplication::translate("DownJob", "正在下载第%1/%2个图集")
                                      .arg(i + 1)
                                      .arg(selection.size());
            const int item = selection[i];
            ST_ITEMTASK task;
            if (readers)
            {
                std::optional<ST_ITEMTASK> read = readers->Take(static_cast<std::size_t>(i));
                if (!read)
                    break;
                task = std::move(*read);
                // Its status lines show now, or when its turn to be stored comes.
                task.bQuiet = finisher.IsBusy();
                if (!task.bQuiet)
                    port.SetControlText(IDC_STATE1, state);
            }
            else
            {
                task = blank;
                task.bQuiet = finisher.IsBusy();
                if (!task.bQuiet)
                {
                    port.SetControlText(IDC_STATE1, state);
                    port.SetControlText(IDC_STATE2, QStringLiteral("......"));
                }
                ReadPictures(window, slot.saveSet, forms, *pages.front(), task, item);
            }
            madeFolders += task.arrMadeFolders;
            lastFolder = task.strFolder;
            if (window.m_nDownState == DOWN_STOP)
                continue;
            if (!task.strMessage.isEmpty())
                report.TellItemMessage(window.m_itemList.At(item).strTitle, task.strMessage);
            if (task.arrUrls.isEmpty())
            {
                CountItemWithoutPictures(report, task);
                continue;
            }
            total += static_cast<std::uint64_t>(task.arrUrls.size());
            if (flags & SAVE_THUNDERONLY)
            {
                WriteItemList(window, task, item);
                report.ItemListed(static_cast<std::uint32_t>(task.arrUrls.size()));
                continue;
            }
            if (!task.bQuiet)
                port.SetControlText(IDC_STATE2,
                                    QCoreApplication::translate("DownJob", "已开始下载图片"));
            if (handoff)
                finisher.Queue(QueuedItem({}, handoff->HandOver(task), state, task));
            else
                finisher.Queue(QueuedItem(pool.QueueTask(task, poolSettings), {}, state, task));
        }
        // Items read and never taken (the job was stopped) may have made
        // folders too.
        if (readers)
        {
            for (const ST_ITEMTASK& left : readers->End())
                madeFolders += left.arrMadeFolders;
        }
    }

    if (window.m_nDownState == DOWN_STOP)
        RemoveEmptyFolders(madeFolders);
    DownJobEnd(window, report);
    if (total > 0 && (flags & SAVE_OPENFOLDER))
        port.OpenFolder(lastFolder);
}
