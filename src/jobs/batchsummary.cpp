// SPDX-License-Identifier: GPL-3.0-or-later

#include "jobs/batchsummary.h"

#include <QCoreApplication>
#include <QFile>

#include "text/logsecrets.h"

namespace
{

// Words the outcome of each batch line and appends such lines to a log. BatchSummaryLines puts the
// line number and address before the text that ResultText picks from eEnd. AppendBatchLog works
// apart from both: it takes finished lines and writes them as one block.
QString ResultText(const ST_BATCHRESULT& result)
{
    switch (result.eEnd)
    {
    case BatchEnd::Read:
    case BatchEnd::Failed:
    {
        const QString counts =
            QCoreApplication::translate("BatchSummary",
                                        "列出%1个图集，保存%2个图集、%3张图片，%4个图集失败")
                .arg(result.nListed)
                .arg(result.nStoredItems)
                .arg(result.nStoredPictures)
                .arg(result.nFailedItems);
        // A line that was read can carry a reason too; it follows the counts for Read and Failed
        // alike.
        if (result.strReason.isEmpty())
            return counts;
        return QCoreApplication::translate("BatchSummary", "%1；%2").arg(counts, result.strReason);
    }
    case BatchEnd::Check:
        return QCoreApplication::translate("BatchSummary", "需要验证，批量下载在此停止：%1")
            .arg(result.strReason);
    case BatchEnd::Stopped:
        return QCoreApplication::translate("BatchSummary", "已终止");
    case BatchEnd::NotReached:
        return QCoreApplication::translate("BatchSummary", "未开始");
    case BatchEnd::ReadBefore:
        return QCoreApplication::translate("BatchSummary", "上次运行已读过");
    case BatchEnd::NotAddress:
        return QCoreApplication::translate("BatchSummary", "不是店铺、宝贝或货源地址");
    }
    return {};
}

} // namespace

QStringList BatchSummaryLines(const QList<ST_BATCHRESULT>& results)
{
    QStringList lines;
    // Address and result go in through one arg call: chained calls would take the "%2" of an
    // address holding "%2F" for a place marker.
    for (const ST_BATCHRESULT& result : results)
        lines.append(QCoreApplication::translate("BatchSummary", "第%1行 %2：%3")
                         .arg(result.nLine)
                         .arg(result.strAddress, ResultText(result)));
    return lines;
}

bool AppendBatchLog(const QString& appDir, const QString& batchFile, const QDateTime& when,
                    const QStringList& lines)
{
    // The name is joined on directly, so appDir must end in a separator.
    QFile log(appDir + QStringLiteral("batch.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QString block = QStringLiteral("== %1 %2 ==\n%3\n\n")
                              .arg(when.toString(Qt::ISODate), batchFile, lines.join(u'\n'));
    // Secrets are removed from the whole block, which covers the batch file's name and the
    // addresses as well as the reasons.
    const QByteArray bytes = WithoutSecrets(block).toUtf8();
    return log.write(bytes) == bytes.size();
}
