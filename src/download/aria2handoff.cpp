// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/aria2handoff.h"

#include <algorithm>
#include <chrono>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/controlids.h"
#include "core/windowport.h"
#include "download/itemtask.h"
#include "download/savepathguard.h"
#include "net/cookieheader.h"
#include "net/addressscope.h"
#include "net/cookiestore.h"
#include "net/failurewords.h"
#include "net/netenvironment.h"
#include "text/logsecrets.h"
#include "text/pagedump.h"

namespace
{

// How often the job asks the daemon how its pictures are (one small call
// for the item it waits for); a stop ends the wait at once. The next items
// are handed over only once this one is seen to end, so the interval adds to
// each item's time: at 0.5 s a whole shop took a sixth longer than at 0.1 s.
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// The pictures of one item at the daemon, as the job awaits them.
class CHandedPictures : public IQueuedPictures
{
public:
    CHandedPictures(const CAria2Handoff& handoff, std::shared_ptr<ST_ARIA2RUN> run)
        : m_handoff(handoff), m_run(std::move(run))
    {
    }

    ST_POOLOUTCOME Await() override { return m_handoff.AwaitRun(*m_run); }

private:
    const CAria2Handoff& m_handoff;
    std::shared_ptr<ST_ARIA2RUN> m_run;
};

bool HasEnded(const QString& status)
{
    return status == u"complete" || status == u"error" || status == u"removed" || status.isEmpty();
}

// A picture the daemon on this machine says it completed is in its place
// with the length the daemon gives; a daemon that says so without it has
// not stored it.
bool IsInPlace(const ST_ARIA2PICTURE& picture, const ST_ARIA2STATUS& status)
{
    const QFileInfo file(picture.strPath);
    return file.isFile() && status.nTotalLength >= 0 && file.size() == status.nTotalLength;
}

// The pictures the daemon failed count as failed, each named in the log
// file with the daemon's words.
void CountErrors(const ST_ARIA2RUN& run, ST_POOLOUTCOME& outcome)
{
    for (const ST_ARIA2PICTURE& picture : run.pictures)
    {
        if (picture.strStatus != u"error")
            continue;
        ++outcome.nFailed;
        outcome.eFailure = PictureFailure::Daemon;
        AppendLogLine(
            run.strLogFile,
            QStringLiteral("aria2未能下载 %1：%2").arg(picture.strAddress, picture.strError));
    }
}

// The header lines the pool sends with a picture: the item's own lines and
// the identity of today's fetches (agentLine; empty when there is none).
QStringList PictureHeaders(const QString& itemHeaders, const QString& agentLine)
{
    QStringList headers = itemHeaders.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!agentLine.isEmpty())
        headers.append(agentLine);
    return headers;
}

} // namespace

QString Aria2FailureText(const ST_ARIA2REPLY& reply)
{
    switch (reply.eFailure)
    {
    case Aria2Failure::Unauthorized:
        return QCoreApplication::translate("Aria2Handoff", "aria2令牌错误");
    case Aria2Failure::Foreign:
        return QCoreApplication::translate("Aria2Handoff", "aria2的回答无法识别");
    case Aria2Failure::TooLarge:
        return QCoreApplication::translate("Aria2Handoff", "aria2的回答过大");
    case Aria2Failure::Unreachable:
        return QCoreApplication::translate("Aria2Handoff", "无法连接aria2：%1")
            .arg(TransferFailureWords(reply.nCurlError, reply.strText));
    default:
        return QCoreApplication::translate("Aria2Handoff", "无法连接aria2：%1")
            .arg(WithoutSecrets(reply.strText));
    }
}

CAria2Handoff::CAria2Handoff(ST_ARIA2TARGET target, QString strLocalSaveRoot, IWindowPort& port)
    : m_target(std::move(target)), m_strLocalSaveRoot(std::move(strLocalSaveRoot)),
      m_client(m_target.strAddress, m_target.strSecret), m_port(port)
{
}

std::unique_ptr<IQueuedPictures> CAria2Handoff::Queue(const ST_ITEMTASK& task)
{
    return std::make_unique<CHandedPictures>(*this, HandOver(task));
}

QString CAria2Handoff::Check() const
{
    const ST_ARIA2REPLY reply = m_client.Check();
    return reply.eFailure == Aria2Failure::None ? QString() : Aria2FailureText(reply);
}

QString CAria2Handoff::DaemonFolder(const QString& localFolder) const
{
    if (!IsRemote())
        return localFolder;
    const QString relative = QDir(m_strLocalSaveRoot).relativeFilePath(localFolder);
    QString folder = m_target.strSaveDir;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return relative == u"." ? folder : folder + relative;
}

std::shared_ptr<ST_ARIA2RUN> CAria2Handoff::HandOver(const ST_ITEMTASK& task) const
{
    auto run = std::make_shared<ST_ARIA2RUN>();
    run->strLogFile = task.strLogFile;
    // The cookies and the identity are taken once for the item's pictures.
    const QList<QByteArray> cookies =
        IsRemote() ? QList<QByteArray>() : SharedCookieStore()->Lines();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray agent = FetchAgent();
    const QString agentLine =
        agent.isEmpty() ? QString() : QStringLiteral("User-Agent: ") + QString::fromUtf8(agent);
    for (qsizetype i = 0; i < task.arrUrls.size(); ++i)
    {
        const QString path = PicturePath(task, i);
        if (!GuardSavePath(task.strSaveRoot, task.strLogFile, path))
            continue;
        // The daemon takes one address per picture: the first; the pool's
        // second address is for a picture the first one does not give.
        const QString address = FetchedAddress(task.arrUrls[i]);
        // The daemon resolves the names itself: an address written as this
        // machine or the local network is all that can be judged here.
        if (IsRefusedNamedAddress(task.strNamedBy, address))
            continue;
        const QFileInfo file(path);
        ST_ARIA2FILE handed{address, DaemonFolder(file.path()), file.fileName(),
                            PictureHeaders(task.arrHeaders.value(i), agentLine)};
        if (const QString cookie = CookieHeader(cookies, QUrl(address), now); !cookie.isEmpty())
            handed.arrHeaders.append(QStringLiteral("Cookie: ") + cookie);
        const ST_ARIA2REPLY reply = m_client.AddUri(handed);
        if (reply.eFailure != Aria2Failure::None)
        {
            run->strHalt = Aria2FailureText(reply);
            break;
        }
        run->pictures.push_back({reply.result.toString(), address, path, QString(), QString()});
    }
    return run;
}

int CAria2Handoff::TakeStatuses(ST_ARIA2RUN& run, const std::vector<ST_ARIA2STATUS>& statuses) const
{
    int done = 0;
    for (std::size_t i = 0; i < statuses.size(); ++i)
    {
        ST_ARIA2PICTURE& picture = run.pictures[i];
        picture.strStatus = statuses[i].strStatus;
        picture.strError = statuses[i].strErrorMessage;
        if (picture.strStatus == u"complete" && !IsRemote() && !IsInPlace(picture, statuses[i]))
        {
            picture.strStatus = QStringLiteral("error");
            picture.strError = QStringLiteral("aria2说已下载完毕，文件却不在原处或长度不符");
        }
        done += picture.strStatus == u"complete" ? 1 : 0;
    }
    return done;
}

void CAria2Handoff::RemoveUnended(const ST_ARIA2RUN& run) const
{
    for (const ST_ARIA2PICTURE& picture : run.pictures)
    {
        if (!HasEnded(picture.strStatus))
            m_client.Remove(picture.strGid);
    }
}

ST_POOLOUTCOME CAria2Handoff::AwaitRun(ST_ARIA2RUN& run) const
{
    ST_POOLOUTCOME outcome;
    const auto start = std::chrono::steady_clock::now();
    QStringList gids;
    for (const ST_ARIA2PICTURE& picture : run.pictures)
        gids.append(picture.strGid);
    const auto total = static_cast<int>(run.pictures.size());
    QString halt = run.strHalt;
    bool bStopped = false;
    int done = 0;
    while (halt.isEmpty() && !gids.isEmpty())
    {
        std::vector<ST_ARIA2STATUS> statuses;
        const ST_ARIA2REPLY reply = m_client.TellStatuses(gids, statuses);
        if (reply.eFailure != Aria2Failure::None)
        {
            halt = Aria2FailureText(reply);
            break;
        }
        done = TakeStatuses(run, statuses);
        m_port.SetControlText(
            IDC_STATE2,
            QCoreApplication::translate("DownPool", "已下载%1/%2......").arg(done).arg(total));
        if (std::all_of(run.pictures.begin(), run.pictures.end(),
                        [](const ST_ARIA2PICTURE& picture) { return HasEnded(picture.strStatus); }))
            break;
        if (m_stop.WaitFor(kPollInterval))
        {
            // The pictures not yet ended leave the daemon's queue; those it
            // already stored stay.
            RemoveUnended(run);
            bStopped = true;
            break;
        }
    }
    CountErrors(run, outcome);
    outcome.nStored = static_cast<std::uint32_t>(done);
    outcome.bComplete = halt.isEmpty() && !bStopped && done == total;
    outcome.strHalt = halt;
    // The window hears of the item's end as it does from the pool.
    m_port.DownloadDone(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count()),
                        total);
    return outcome;
}
