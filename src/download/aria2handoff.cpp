// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/aria2handoff.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "download/itemtask.h"
#include "download/savepathguard.h"
#include "net/addressscope.h"
#include "net/cookieheader.h"
#include "net/cookiestore.h"
#include "net/netenvironment.h"

namespace
{

// Items handed over and not yet finished at most while the job reads the
// next one: enough that a daemon fetching 16 pictures at once never waits
// for the job, even for items of one picture each.
constexpr int kDaemonItemsAhead = 16;

// The pictures of one item at the daemon, as the job awaits them.
class CHandedPictures : public IQueuedPictures
{
public:
    CHandedPictures(CAria2Follower& follower, std::shared_ptr<ST_ARIA2RUN> run)
        : m_follower(follower), m_run(std::move(run))
    {
    }

    ST_POOLOUTCOME Await() override { return m_follower.Await(*m_run); }

private:
    CAria2Follower& m_follower;
    std::shared_ptr<ST_ARIA2RUN> m_run;
};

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

CAria2Handoff::CAria2Handoff(ST_ARIA2TARGET target, QString strLocalSaveRoot, IWindowPort& port)
    : m_target(std::move(target)), m_strLocalSaveRoot(std::move(strLocalSaveRoot)),
      m_client(m_target.strAddress, m_target.strSecret), m_follower(m_client, !IsRemote(), port)
{
}

std::unique_ptr<IQueuedPictures> CAria2Handoff::Queue(const ST_ITEMTASK& task)
{
    return std::make_unique<CHandedPictures>(m_follower, HandOver(task));
}

int CAria2Handoff::ItemsAhead() const
{
    return kDaemonItemsAhead;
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

std::shared_ptr<ST_ARIA2RUN> CAria2Handoff::HandOver(const ST_ITEMTASK& task)
{
    auto run = std::make_shared<ST_ARIA2RUN>();
    run->strLogFile = task.strLogFile;
    if (m_follower.IsStopped() || m_follower.IsHalted())
    {
        run->bPartial = true;
        return run;
    }
    // The cookies and the identity are taken once for the item's pictures.
    const QList<QByteArray> cookies =
        IsRemote() ? QList<QByteArray>() : SharedCookieStore()->Lines();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray agent = FetchAgent();
    const QString agentLine =
        agent.isEmpty() ? QString() : QStringLiteral("User-Agent: ") + QString::fromUtf8(agent);
    std::vector<ST_ARIA2FILE> files;
    std::vector<ST_ARIA2PICTURE> pictures;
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
        files.push_back(std::move(handed));
        // Waiting, as the daemon queues it, until it tells otherwise.
        pictures.push_back({QString(), address, path, QStringLiteral("waiting"), QString()});
    }
    std::vector<ST_ARIA2REPLY> added;
    const ST_ARIA2REPLY reply = m_client.AddUris(files, added);
    if (reply.eFailure != Aria2Failure::None)
    {
        run->bPartial = true;
        m_follower.Fail(reply);
    }
    // Each picture the daemon took is followed, so that a stop takes it back.
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        if (added[i].eFailure != Aria2Failure::None)
        {
            run->bPartial = true;
            m_follower.Fail(added[i]);
            continue;
        }
        pictures[i].strGid = added[i].result.toString();
        run->pictures.push_back(std::move(pictures[i]));
    }
    m_follower.Add(run);
    return run;
}
