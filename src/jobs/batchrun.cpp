// SPDX-License-Identifier: GPL-3.0-or-later

#include "jobs/batchrun.h"

#include <QCoreApplication>
#include <QDateTime>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "jobs/batchpause.h"
#include "jobs/jobcontrol.h"
#include "settings/batchresume.h"
#include "settings/programoptions.h"

void CBatchRun::Stop()
{
    m_stopped.Raise();
    m_jobs.RequestStop();
}

std::optional<ST_BATCHOUTCOME> CBatchRun::RunFile(const QString& file, const QString& savePath)
{
    const std::optional<ST_BATCHLIST> batch = ReadBatchList(file);
    if (!batch)
        return std::nullopt;
    m_strSavePath = savePath;
    ST_BATCHOUTCOME outcome;
    outcome.strFile = batch->strPath;
    outcome.results = Run(batch->entries, ReadBatchResume(m_core.m_strAppDir, *batch));
    outcome.summary = BatchSummaryLines(outcome.results);
    outcome.bLogged = AppendBatchLog(m_core.m_strAppDir, batch->strPath,
                                     QDateTime::currentDateTime(), outcome.summary);
    // A batch the user stopped starts where its last mark says, as before.
    if (IsStopped())
        return outcome;
    for (const ST_BATCHRESULT& result : outcome.results)
    {
        if (result.eEnd == BatchEnd::Check)
        {
            SaveBatchResume(m_core.m_strAppDir, *batch, result.nLine);
            return outcome;
        }
    }
    ClearBatchResume(m_core.m_strAppDir);
    return outcome;
}

QList<ST_BATCHRESULT> CBatchRun::Run(const QList<ST_BATCHENTRY>& entries, int resumeLine)
{
    const ST_PROGRAMOPTIONS programOptions = ReadProgramOptions(m_core.m_strAppDir);
    int shops = 0;
    for (const ST_BATCHENTRY& entry : entries)
        shops += entry.bAddress && entry.nLine >= resumeLine ? 1 : 0;
    QList<ST_BATCHRESULT> results;
    int shop = 0;
    QString previousSite;
    bool bEnded = false;
    for (const ST_BATCHENTRY& entry : entries)
    {
        ST_BATCHRESULT& result = results.emplace_back();
        result.nLine = entry.nLine;
        result.strAddress = entry.strText;
        if (!entry.bAddress)
        {
            result.eEnd = BatchEnd::NotAddress;
            m_front.SkipLine(entry.nLine, entry.strText);
            continue;
        }
        if (entry.nLine < resumeLine)
        {
            result.eEnd = BatchEnd::ReadBefore;
            continue;
        }
        // A stop ends the pause at once, and no shop starts after it.
        const QString site = BatchSite(entry.strText);
        bEnded = bEnded || IsStopped() ||
                 m_stopped.WaitFor(BatchPause(previousSite, site, programOptions.nBatchPauseMs,
                                              programOptions.nBatchJitterMs));
        if (bEnded)
            continue;
        previousSite = site;
        m_front.StartShop(++shop, shops, entry.strText);
        RunShop(result);
        bEnded = result.eEnd == BatchEnd::Check || result.eEnd == BatchEnd::Stopped;
    }
    return results;
}

// Starts a job and waits for it; a stop that came while it started finds it
// now.
template <typename Start> void CBatchRun::RunJob(Start start)
{
    start();
    if (IsStopped())
        m_jobs.RequestStop();
    m_jobs.WaitForJobs();
}

// A check the shop asked for, from the list or the download, ends the batch
// here.
bool CBatchRun::MetCheck(ST_BATCHRESULT& result) const
{
    const QString check = m_core.m_strCheckAddress.Get();
    if (check.isEmpty())
        return false;
    result.eEnd = BatchEnd::Check;
    result.strReason = check;
    return true;
}

// Lists the address and downloads every item it lists, as a single run of
// the address with every item selected does.
void CBatchRun::RunShop(ST_BATCHRESULT& result)
{
    IWindowPort& port = m_core.Port();
    const int messages = m_front.MessageCount();
    port.SetControlText(IDC_URL, result.strAddress);
    RunJob([this] { m_jobs.OnGetList(); });
    if (IsStopped())
    {
        result.eEnd = BatchEnd::Stopped;
        return;
    }
    if (MetCheck(result))
        return;
    const QList<int> listed = m_front.ListedItems();
    result.nListed = static_cast<int>(listed.size());
    if (listed.isEmpty() || m_front.MessageCount() > messages)
    {
        result.eEnd = BatchEnd::Failed;
        result.strReason = m_front.MessageCount() > messages
                               ? m_front.LastMessage()
                               : QCoreApplication::translate("BatchRun", "没有找到图集");
        return;
    }
    m_front.SelectItems(listed);
    port.SetControlText(IDC_SAVEPATH, m_strSavePath);
    RunJob([this] { m_jobs.OnDownload(); });
    m_front.EndShop();
    const ST_DOWNOUTCOME outcome = m_jobs.DownOutcome();
    result.nStoredItems = outcome.nStoredItems;
    result.nStoredPictures = outcome.nStoredPictures;
    result.nFailedItems = outcome.nFailedItems;
    if (IsStopped())
        result.eEnd = BatchEnd::Stopped;
    else if (MetCheck(result))
        return;
    // A shop that found nothing new did not fail.
    else if (outcome.LeftAProblem())
    {
        result.eEnd = BatchEnd::Failed;
        // What the job told in a box, else its end line.
        result.strReason = m_front.MessageCount() > messages ? m_front.LastMessage()
                                                             : port.ControlText(IDC_STATE1);
    }
    else if (m_core.m_bListCut)
    {
        result.eEnd = BatchEnd::Failed;
        result.strReason = QCoreApplication::translate("BatchRun", "相册列表不完整");
    }
    else
        result.eEnd = BatchEnd::Read;
}
