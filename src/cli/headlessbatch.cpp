// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headlessbatch.h"

#include <optional>

#include <QCoreApplication>

#include "cli/headless.h"
#include "cli/headlessport.h"
#include "cli/stoponsignal.h"
#include "core/controlids.h"
#include "jobs/batchrun.h"

namespace
{

// The batch on the terminal: the shop that starts and the lines skipped are
// written as they come; the grid is the headless port's list of rows.
class CHeadlessBatchFront : public IBatchFront
{
public:
    CHeadlessBatchFront(CHeadlessPort& port, QTextStream& err) : m_port(port), m_err(err) {}

    void SkipLine(int line, const QString& text) override
    {
        m_err << QCoreApplication::translate("HeadlessBatch",
                                             "第%1行不是店铺、宝贝或货源地址，已跳过：%2")
                     .arg(line)
                     .arg(text)
              << Qt::endl;
    }
    void StartShop(int shop, int shops, const QString& address) override
    {
        m_port.SetControlText(IDC_STATE1,
                              QCoreApplication::translate("HeadlessBatch", "第%1/%2个店铺：%3")
                                  .arg(shop)
                                  .arg(shops)
                                  .arg(address));
    }
    int MessageCount() override { return m_port.MessageCount(); }
    QString LastMessage() override { return m_port.LastMessage(); }
    QList<int> ListedItems() override
    {
        QList<int> positions;
        for (const CHeadlessPort::Row& row : m_port.Rows())
            positions.append(row.position);
        return positions;
    }
    void SelectItems(const QList<int>& positions) override { m_port.SelectItems(positions); }
    void EndShop() override { m_port.EndProgress(); }

private:
    CHeadlessPort& m_port;
    QTextStream& m_err;
};

// The exit status of a batch that no signal stopped: 3 when a check stopped
// it, 1 when any line failed or named no address, else 0.
int BatchStatus(const QList<ST_BATCHRESULT>& results)
{
    int status = HEADLESS_DONE;
    for (const ST_BATCHRESULT& result : results)
    {
        if (result.eEnd == BatchEnd::Check)
            return HEADLESS_CHECK;
        if (result.eEnd == BatchEnd::Failed || result.eEnd == BatchEnd::NotAddress)
            status = HEADLESS_PROBLEM;
    }
    return status;
}

} // namespace

int RunBatch(const ST_BATCHOPTIONS& options, CVantrelCore& core, CJobControl& jobs,
             CHeadlessPort& port, QTextStream& out, QTextStream& err)
{
    CHeadlessBatchFront front(port, err);
    CBatchRun run(core, jobs, front);
    // SIGINT and SIGTERM stop the running job and end a pause at once.
    const CStopOnSignal interrupts([&run] { run.Stop(); });
    const std::optional<ST_BATCHOUTCOME> outcome =
        run.RunFile(options.strFile, options.strSavePath);
    if (!outcome)
    {
        err << QCoreApplication::translate("HeadlessBatch", "无法读取批量文件：%1")
                   .arg(options.strFile)
            << Qt::endl;
        return HEADLESS_USAGE;
    }
    for (const QString& line : outcome->summary)
        out << line << '\n';
    out.flush();
    if (!outcome->bLogged)
        err << QCoreApplication::translate("HeadlessBatch", "无法写入batch.log") << Qt::endl;

    if (interrupts.Signal() != 0)
        return HEADLESS_SIGNALLED + interrupts.Signal();
    const int status = BatchStatus(outcome->results);
    return status == HEADLESS_CHECK ? TellCheck(core, err) : status;
}
