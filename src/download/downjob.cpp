// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downjob.h"

#include <optional>

#include <QCoreApplication>
#include <QDateTime>

#include "core/controlids.h"
#include "core/shownstoredtext.h"
#include "core/storedtexts.h"
#include "core/vantrelcore.h"
#include "download/aria2handoff.h"
#include "download/downpool.h"
#include "download/downreport.h"
#include "download/itemloop.h"
#include "download/poolsink.h"
#include "download/savepathguard.h"
#include "download/sidefiles.h"
#include "list/pagereading.h"

namespace
{

constexpr int kListTypeOffers = 2;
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

// Where the items handed to a daemon on another machine keep their folders
// on this one: the done records and side files of each, beside no picture.
QString Aria2RecordsRoot(const CVantrelCore& window)
{
    return window.m_strAppDir + QStringLiteral("aria2/");
}

// A job that cannot start tells the user why, in a box and on the status
// line, where it stays after the box is gone; the window is idle again.
ST_DOWNOUTCOME RefuseStart(CVantrelCore& window, const CDownStop& stop, const QString& problem)
{
    IWindowPort& port = window.Port();
    port.MessageBox(problem);
    port.SetControlText(IDC_STATE1,
                        QCoreApplication::translate("DownJob", "无法下载：%1").arg(problem));
    port.SetControlText(IDC_STATE2, QString());
    window.m_nDownState = JOB_IDLE;
    ST_DOWNOUTCOME outcome;
    outcome.eStop = stop.Reason();
    outcome.bRefused = true;
    return outcome;
}

// The save folder of the job: the save path, then the shop and sub folders
// of the list; the levels it made go to made. Empty (after telling the
// user) when it cannot be used.
QString SaveFolder(CVantrelCore& window, const QString& root, QStringList& made, QString& problem)
{
    if (root.isEmpty())
    {
        problem = QCoreApplication::translate("DownJob", "请先设置保存路径");
        return {};
    }
    QString folder = root + window.m_strShopDir.Get() + window.m_strSubDir.Get();
    if (!GuardSavePath(root, window.LogFile(), folder) ||
        !EnsureSavePath(window.Port(), folder, &made))
    {
        problem = QCoreApplication::translate("DownJob", "请检测设置的保存路径是否有误");
        return {};
    }
    return folder;
}

// The selected items, by position in the item list, in grid order; the
// naming codes count them. When none is, the user is told so.
QList<int> TakeSelection(CVantrelCore& window, CDownReport& report)
{
    const int count = window.m_itemList.Count();
    QList<int> taken;
    for (const int item : window.Port().SelectedGridItems())
    {
        if (item >= 0 && item < count)
            taken.append(item);
    }
    window.m_itemList.nSelCount = static_cast<std::int32_t>(taken.size());
    if (taken.isEmpty())
    {
        window.Port().MessageBox(ShownStoredText(kStoredNoSelectionMessage));
        report.NothingToDo(QCoreApplication::translate("DownJob", "没有选中图集"));
    }
    return taken;
}

// The extension settings read again, so that a changed price option applies
// to this job, and the slot's records; a slot outside the settings has no
// options, and its items are refused one by one.
ST_SLOTSETTINGS TakeJobSettings(CVantrelCore& window)
{
    {
        std::lock_guard lock(window.m_settingsMutex);
        ReadExtSettings(window.m_ext, window.m_strAppDir);
    }
    window.m_nUnstored = 0;
    window.m_nFailedItems = 0;
    return window.TakeSlotSettings();
}

ItemReader ReaderOf(const CVantrelCore& window)
{
    const int site = window.m_nSite;
    if (site < 0 || site > kLastSite)
        return ItemReader::Refused;
    if (site != kSiteTaobao)
        return ItemReader::None;
    return window.m_nListType == kListTypeOffers ? ItemReader::Offers : ItemReader::Items;
}

// What the job takes of the window once, at its start: the slot's
// settings, the extension settings read again (a changed price option
// applies to this job), the mode and the records of the selection.
ST_DOWNINPUTS TakeInputs(CVantrelCore& window, const ST_SLOTSETTINGS& slot,
                         const QList<int>& selection)
{
    ST_DOWNINPUTS inputs;
    inputs.downSet = slot.downSet;
    inputs.rules = slot.saveSet;
    {
        std::lock_guard lock(window.m_settingsMutex);
        inputs.bPriceInName = window.m_ext.bPriceInName != 0;
        inputs.nPriceAdjust = window.m_ext.nPriceAdjust;
    }
    inputs.bChoicePictures = window.m_bChoicePictures;
    inputs.bMainVideos = window.m_bMainVideos;
    inputs.bTodayPages = window.m_bTodayPages;
    inputs.bNewOnly = window.m_bNewOnly;
    inputs.eReader = ReaderOf(window);
    inputs.strAppKey = window.m_strDataAppKey.Get();
    inputs.strLogFile = window.LogFile();
    inputs.strShopDir = window.m_strShopDir.Get();
    inputs.strKeptOfferPage = window.m_strItemInfo.Get();
    for (const int item : selection)
        inputs.records.append(window.m_itemList.At(item));
    inputs.nSelected = static_cast<int>(selection.size());
    inputs.nListed = window.m_itemList.Count();
    return inputs;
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

// The objects a stop reaches live as long as the job's items do.
class CStopReach
{
public:
    CStopReach(CDownStop& stop, CDownPool& pool, IPictureSink& sink) : m_stop(stop)
    {
        // The pool's stop also ends the page reads waiting for a connection.
        stop.OnStop([&pool] { pool.RequestStop(); });
        stop.OnStop([&sink] { sink.RequestStop(); });
    }
    ~CStopReach() { m_stop.ForgetStoppers(); }
    CStopReach(const CStopReach&) = delete;
    CStopReach& operator=(const CStopReach&) = delete;

private:
    CDownStop& m_stop;
};

ST_ITEMSDONE StoreItems(CDownRun& run, CDownPool& pool, IPictureSink& sink, CDownReport& report)
{
    pool.BeginJob(run.Inputs().downSet.nThreads);
    const CStopReach reach(run.StopOwner(), pool, sink);
    return DownloadItems(run, pool, sink, report);
}

// A stopped job takes back the folders it made and left empty; the window
// is idle again, and shows the last item's folder when the options ask.
void EndJob(CVantrelCore& window, const CDownRun& run, const CDownReport& report,
            const ST_ITEMSDONE& done, const QStringList& madeFolders)
{
    if (run.IsStopped())
        RemoveEmptyFolders(madeFolders);
    DownJobEnd(window, report, run.IsStopped());
    if (done.nPictures > 0 && (run.Rules().wFlags & SAVE_OPENFOLDER))
        window.Port().OpenFolder(done.strLastFolder);
}

ST_DOWNOUTCOME Outcome(CDownRun& run, const CDownReport& report, const ST_ITEMSDONE& done)
{
    ST_DOWNOUTCOME outcome;
    outcome.eStop = run.StopOwner().Reason();
    outcome.bNothingSelected = run.Inputs().records.isEmpty();
    outcome.bListsOnly = run.Rules().wFlags & SAVE_THUNDERONLY;
    outcome.nQueuedItems = done.nQueued;
    outcome.nFailedItems = report.FailedItems();
    outcome.nUnstored = report.Unstored();
    outcome.nStoredItems = report.StoredItems();
    outcome.nStoredPictures = report.StoredPictures();
    return outcome;
}

} // namespace

ST_DOWNGATE CoreGate(CVantrelCore& window)
{
    const CPageForms forms(window.m_bTodayPages);
    return {[&window, forms](const QString& askedAddress, const QString& finalAddress,
                             const QString& page)
            { return TellPageGate(forms, window, finalAddress, page, askedAddress); },
            [&window](const ST_DATAVERDICT& verdict, const QString& address)
            { return TellDataGate(window, verdict, address); },
            [&window](const QString& address) { return LoginWindowGate(window, address); }};
}

void DownJobBegin(CVantrelCore& window)
{
    IWindowPort& port = window.Port();
    MarkRunning(window);
    port.SetControlText(IDC_DOWNLOAD, QCoreApplication::translate("DownJob", "终止下载"));
    for (const int id : kJobControls)
        port.EnableControl(id, false);
}

void DownJobEnd(CVantrelCore& window, const CDownReport& report, bool bStopped)
{
    IWindowPort& port = window.Port();
    window.m_nDownState = JOB_IDLE;
    window.m_nFailedItems = report.FailedItems();
    window.m_nUnstored = report.Unstored();
    port.SetControlText(IDC_DOWNLOAD, QCoreApplication::translate("DownJob", "下载"));
    for (const int id : kJobControls)
        port.EnableControl(id, true);
    port.SetControlText(IDC_STATE1, report.EndLine(bStopped));
    port.SetControlText(IDC_STATE2, QString());
}

ST_DOWNOUTCOME DownPicFunc(CVantrelCore& window, CDownPool& pool, CDownStop& stop)
{
    const ST_SLOTSETTINGS slot = TakeJobSettings(window);
    const bool bListsOnly = slot.saveSet.wFlags & SAVE_THUNDERONLY;
    // The pictures go to an aria2 daemon when one is chosen (a download
    // manager list stores nothing). One on another machine stores below its
    // own save path: on this machine the items' folders, with their done
    // records and side files, lie in the program folder instead.
    ST_ARIA2TARGET target = window.Aria2Target();
    const bool bHandOff = target.bEnabled && !bListsOnly;
    const bool bRemote = bHandOff && !target.strSaveDir.isEmpty();
    const QString saveRoot = bRemote ? Aria2RecordsRoot(window) : SaveRoot(window);
    std::optional<CAria2Handoff> handoff;
    if (bHandOff)
    {
        handoff.emplace(std::move(target), saveRoot, window.Port());
        // Nothing is read or handed over before the daemon has answered.
        if (const QString problem = handoff->Check(); !problem.isEmpty())
            return RefuseStart(window, stop, problem);
    }
    QStringList madeFolders;
    QString problem;
    const QString saveFolder = SaveFolder(window, saveRoot, madeFolders, problem);
    if (saveFolder.isEmpty())
        return RefuseStart(window, stop, problem);
    // A path typed into the box is remembered as one chosen with the folder
    // chooser is, so the next start offers the folder last downloaded into.
    if (!bRemote)
        window.RememberSavePath(saveRoot);
    StampFolderTime(saveFolder, QDateTime::currentSecsSinceEpoch());
    DownJobBegin(window);

    CDownReport report(window.Port());
    ST_DOWNINPUTS inputs = TakeInputs(window, slot, TakeSelection(window, report));
    inputs.strSaveRoot = saveRoot;
    inputs.strSaveFolder = saveFolder;
    CDownRun run(std::move(inputs), window.Port(), CoreGate(window), stop);
    CPoolSink poolSink(pool, {slot.downSet.nThreads, slot.downSet.nTimeout, slot.downSet.nMinKB,
                              slot.downSet.nMaxKB});
    const ST_ITEMSDONE done =
        StoreItems(run, pool, handoff ? static_cast<IPictureSink&>(*handoff) : poolSink, report);
    madeFolders += done.arrMadeFolders;
    EndJob(window, run, report, done, madeFolders);
    return Outcome(run, report, done);
}
