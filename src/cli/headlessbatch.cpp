// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headlessbatch.h"

#include <optional>

#include <QCoreApplication>
#include <QDateTime>

#include "cli/batchsummary.h"
#include "cli/headless.h"
#include "cli/headlessport.h"
#include "cli/stoponsignal.h"
#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "jobs/batchpause.h"
#include "jobs/jobcontrol.h"
#include "net/stopsignal.h"
#include "settings/batchlist.h"
#include "settings/batchresume.h"
#include "settings/programoptions.h"

namespace
{

// A shop's download that left something behind, or met what stops a
// download other than the user, failed; one that found nothing new did not.
bool DownloadFailed(const ST_DOWNOUTCOME& outcome)
{
    const bool bStoppedByProblem =
        outcome.eStop != DownStop::None && outcome.eStop != DownStop::User;
    return outcome.bRefused || outcome.bNothingSelected || bStoppedByProblem ||
           outcome.nFailedItems > 0 || outcome.nUnstored > 0;
}

class CBatchRun
{
public:
    CBatchRun(const ST_BATCHOPTIONS& options, CVantrelCore& core, CJobControl& jobs,
              CHeadlessPort& port)
        : m_options(options), m_core(core), m_jobs(jobs), m_port(port),
          m_interrupts(
              [this]
              {
                  m_jobs.RequestStop();
                  m_stopped.Raise();
              })
    {
    }

    int Signal() const { return m_interrupts.Signal(); }

    // Runs the lines from the one the last run stopped at (0: the first).
    QList<ST_BATCHRESULT> Run(const QList<ST_BATCHENTRY>& entries, int resumeLine, QTextStream& err)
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
                err << QCoreApplication::translate("HeadlessBatch",
                                                   "第%1行不是店铺、宝贝或货源地址，已跳过：%2")
                           .arg(entry.nLine)
                           .arg(entry.strText)
                    << Qt::endl;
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
            m_port.SetControlText(IDC_STATE1,
                                  QCoreApplication::translate("HeadlessBatch", "第%1/%2个店铺：%3")
                                      .arg(++shop)
                                      .arg(shops)
                                      .arg(entry.strText));
            RunShop(result);
            bEnded = result.eEnd == BatchEnd::Check || result.eEnd == BatchEnd::Stopped;
        }
        return results;
    }

private:
    bool IsStopped() const { return m_stopped.IsRaised(); }

    // Starts a job and waits for it; a stop that came while it started
    // finds it now.
    template <typename Start> void RunJob(Start start)
    {
        start();
        if (IsStopped())
            m_jobs.RequestStop();
        m_jobs.WaitForJobs();
    }

    // A check the shop asked for, from the list or the download, ends the
    // batch here.
    bool MetCheck(ST_BATCHRESULT& result) const
    {
        const QString check = m_core.m_strCheckAddress.Get();
        if (check.isEmpty())
            return false;
        result.eEnd = BatchEnd::Check;
        result.strReason = check;
        return true;
    }

    // Lists the address and downloads every item it lists, as a single run
    // without --items does.
    void RunShop(ST_BATCHRESULT& result)
    {
        const int messages = m_port.MessageCount();
        m_port.SetControlText(IDC_URL, result.strAddress);
        RunJob([this] { m_jobs.OnGetList(); });
        if (IsStopped())
        {
            result.eEnd = BatchEnd::Stopped;
            return;
        }
        if (MetCheck(result))
            return;
        const auto rows = m_port.Rows();
        result.nListed = static_cast<int>(rows.size());
        if (rows.empty() || m_port.MessageCount() > messages)
        {
            result.eEnd = BatchEnd::Failed;
            result.strReason = m_port.MessageCount() > messages
                                   ? m_port.LastMessage()
                                   : QCoreApplication::translate("HeadlessBatch", "没有找到图集");
            return;
        }
        QList<int> selected;
        for (const CHeadlessPort::Row& row : rows)
            selected.append(row.position);
        m_port.SelectItems(selected);
        m_port.SetControlText(IDC_SAVEPATH, m_options.strSavePath);
        RunJob([this] { m_jobs.OnDownload(); });
        m_port.EndProgress();
        const ST_DOWNOUTCOME outcome = m_jobs.DownOutcome();
        result.nStoredItems = outcome.nStoredItems;
        result.nStoredPictures = outcome.nStoredPictures;
        result.nFailedItems = outcome.nFailedItems;
        if (IsStopped())
            result.eEnd = BatchEnd::Stopped;
        else if (MetCheck(result))
            return;
        else if (DownloadFailed(outcome))
        {
            result.eEnd = BatchEnd::Failed;
            // What the job told in a box, else its end line.
            result.strReason = m_port.MessageCount() > messages ? m_port.LastMessage()
                                                                : m_port.ControlText(IDC_STATE1);
        }
        else if (m_core.m_bListCut)
        {
            result.eEnd = BatchEnd::Failed;
            result.strReason = QCoreApplication::translate("HeadlessBatch", "相册列表不完整");
        }
        else
            result.eEnd = BatchEnd::Read;
    }

    const ST_BATCHOPTIONS& m_options;
    CVantrelCore& m_core;
    CJobControl& m_jobs;
    CHeadlessPort& m_port;
    CStopSignal m_stopped;
    // SIGINT and SIGTERM stop the running job and end a pause at once.
    const CStopOnSignal m_interrupts;
};

} // namespace

int RunBatch(const ST_BATCHOPTIONS& options, CVantrelCore& core, CJobControl& jobs,
             CHeadlessPort& port, QTextStream& out, QTextStream& err)
{
    const std::optional<ST_BATCHLIST> batch = ReadBatchList(options.strFile);
    if (!batch)
    {
        err << QCoreApplication::translate("HeadlessBatch", "无法读取批量文件：%1")
                   .arg(options.strFile)
            << Qt::endl;
        return HEADLESS_USAGE;
    }
    const int resumeLine = ReadBatchResume(core.m_strAppDir, *batch);

    CBatchRun run(options, core, jobs, port);
    const QList<ST_BATCHRESULT> results = run.Run(batch->entries, resumeLine, err);
    const QStringList summary = BatchSummaryLines(results);
    for (const QString& line : summary)
        out << line << '\n';
    out.flush();
    if (!AppendBatchLog(core.m_strAppDir, batch->strPath, QDateTime::currentDateTime(), summary))
        err << QCoreApplication::translate("HeadlessBatch", "无法写入batch.log") << Qt::endl;

    if (run.Signal() != 0)
        return HEADLESS_SIGNALLED + run.Signal();
    const int status = BatchStatus(results);
    if (status == HEADLESS_CHECK)
    {
        for (const ST_BATCHRESULT& result : results)
        {
            if (result.eEnd == BatchEnd::Check)
                SaveBatchResume(core.m_strAppDir, *batch, result.nLine);
        }
        return TellCheck(core, err);
    }
    ClearBatchResume(core.m_strAppDir);
    return status;
}
