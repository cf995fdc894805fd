// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/aria2follower.h"

#include <algorithm>
#include <chrono>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "core/controlids.h"
#include "core/windowport.h"
#include "download/aria2failuretext.h"
#include "text/pagedump.h"

namespace
{

// How often the job asks the daemon how the pictures under way are, in one
// small call for all of them; a stop ends the wait at once. The daemon is
// handed the next items meanwhile, so the wait delays only the job's end
// and the reading of the items after its first one.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
// The pictures asked after in one call at most: far more than a daemon
// fetches at once, and it takes its queue in order, so those it fetches are
// among them.
constexpr qsizetype kMostFollowed = 200;

bool HasEnded(const QString& status)
{
    return status == u"complete" || status == u"error" || status == u"removed" || status.isEmpty();
}

bool AllEnded(const ST_ARIA2RUN& run)
{
    return std::all_of(run.pictures.begin(), run.pictures.end(),
                       [](const ST_ARIA2PICTURE& picture) { return HasEnded(picture.strStatus); });
}

int Completed(const ST_ARIA2RUN& run)
{
    return static_cast<int>(std::count_if(run.pictures.begin(), run.pictures.end(),
                                          [](const ST_ARIA2PICTURE& picture)
                                          { return picture.strStatus == u"complete"; }));
}

// A picture the daemon on this machine says it completed is in its place
// with the length the daemon gives; a daemon that says so without it has
// not stored it.
bool IsInPlace(const ST_ARIA2PICTURE& picture, const ST_ARIA2STATUS& status)
{
    const QFileInfo file(picture.strPath);
    return file.isFile() && status.nTotalLength >= 0 && file.size() == status.nTotalLength;
}

void TakeStatus(ST_ARIA2PICTURE& picture, const ST_ARIA2STATUS& status, bool bStoresHere)
{
    picture.strStatus = status.strStatus;
    picture.strError = status.strErrorMessage;
    if (picture.strStatus == u"complete" && bStoresHere && !IsInPlace(picture, status))
    {
        picture.strStatus = QStringLiteral("error");
        picture.strError = QStringLiteral("aria2说已下载完毕，文件却不在原处或长度不符");
    }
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

QStringList UnendedGids(const ST_ARIA2RUN& run)
{
    QStringList gids;
    for (const ST_ARIA2PICTURE& picture : run.pictures)
    {
        if (!HasEnded(picture.strStatus))
            gids.append(picture.strGid);
    }
    return gids;
}

} // namespace

CAria2Follower::CAria2Follower(const CAria2Client& client, bool bStoresHere, IWindowPort& port)
    : m_client(client), m_bStoresHere(bStoresHere), m_port(port)
{
}

void CAria2Follower::Add(std::shared_ptr<ST_ARIA2RUN> run)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_bTakenBack)
        {
            m_runs.push_back(std::move(run));
            return;
        }
        if (m_bSilent)
            return;
    }
    // A stop took the other items back while this one was handed over.
    m_client.RemoveAll(UnendedGids(*run));
}

void CAria2Follower::Fail(const ST_ARIA2REPLY& reply)
{
    std::lock_guard lock(m_mutex);
    if (!m_bHalted)
        m_strHalt = Aria2FailureText(reply);
    m_bHalted = true;
    m_bSilent = m_bSilent || reply.eFailure != Aria2Failure::Refused;
}

bool CAria2Follower::IsHalted()
{
    std::lock_guard lock(m_mutex);
    return m_bHalted;
}

std::vector<std::shared_ptr<ST_ARIA2RUN>> CAria2Follower::RunsUnderWay()
{
    std::lock_guard lock(m_mutex);
    return {m_runs.begin(), m_runs.end()};
}

bool CAria2Follower::FollowsNoMore()
{
    std::lock_guard lock(m_mutex);
    return m_bSilent || m_bTakenBack;
}

void CAria2Follower::FollowAll()
{
    const std::vector<std::shared_ptr<ST_ARIA2RUN>> runs = RunsUnderWay();
    std::vector<ST_ARIA2PICTURE*> asked;
    QStringList gids;
    for (const std::shared_ptr<ST_ARIA2RUN>& run : runs)
    {
        for (ST_ARIA2PICTURE& picture : run->pictures)
        {
            if (gids.size() == kMostFollowed)
                break;
            if (HasEnded(picture.strStatus))
                continue;
            asked.push_back(&picture);
            gids.append(picture.strGid);
        }
    }
    std::vector<ST_ARIA2STATUS> statuses;
    const ST_ARIA2REPLY reply = m_client.TellStatuses(gids, statuses);
    if (reply.eFailure != Aria2Failure::None)
    {
        // A daemon that cannot tell the states is asked nothing more.
        Fail(reply);
        std::lock_guard lock(m_mutex);
        m_bSilent = true;
        return;
    }
    for (std::size_t i = 0; i < statuses.size(); ++i)
        TakeStatus(*asked[i], statuses[i], m_bStoresHere);
}

void CAria2Follower::TakeBackUnended()
{
    std::vector<std::shared_ptr<ST_ARIA2RUN>> runs;
    {
        std::lock_guard lock(m_mutex);
        if (m_bTakenBack)
            return;
        m_bTakenBack = true;
        if (m_bSilent)
            return;
        runs.assign(m_runs.begin(), m_runs.end());
    }
    // Those the daemon already stored stay.
    QStringList gids;
    for (const std::shared_ptr<ST_ARIA2RUN>& run : runs)
        gids += UnendedGids(*run);
    m_client.RemoveAll(gids);
}

QString CAria2Follower::TakeHalt()
{
    std::lock_guard lock(m_mutex);
    if (!m_bHalted || m_bHaltTold)
        return {};
    m_bHaltTold = true;
    return m_strHalt;
}

ST_POOLOUTCOME CAria2Follower::Await(ST_ARIA2RUN& run)
{
    const auto start = std::chrono::steady_clock::now();
    const auto total = static_cast<int>(run.pictures.size());
    int shown = -1;
    bool bCut = false;
    for (;;)
    {
        if (!AllEnded(run) && !FollowsNoMore())
            FollowAll();
        const int done = Completed(run);
        const bool bEnded = AllEnded(run);
        if (total > 0 && done != shown && (done > 0 || bEnded))
        {
            m_port.SetControlText(
                IDC_STATE2,
                QCoreApplication::translate("DownPool", "已下载%1/%2......").arg(done).arg(total));
            shown = done;
        }
        if (bEnded)
            break;
        if (m_stop.IsRaised() || run.bPartial || FollowsNoMore())
        {
            TakeBackUnended();
            bCut = true;
            break;
        }
        m_stop.WaitFor(kPollInterval);
    }
    ST_POOLOUTCOME outcome;
    CountErrors(run, outcome);
    outcome.nStored = static_cast<std::uint32_t>(Completed(run));
    // The daemon's failure ends the first item it leaves unfinished.
    if (bCut || run.bPartial)
        outcome.strHalt = TakeHalt();
    outcome.bComplete = !bCut && !run.bPartial && outcome.strHalt.isEmpty() &&
                        static_cast<int>(outcome.nStored) == total;
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_runs.begin(), m_runs.end(),
                                        [&run](const std::shared_ptr<ST_ARIA2RUN>& open)
                                        { return open.get() == &run; });
        if (found != m_runs.end())
            m_runs.erase(found);
    }
    // The window hears of the item's end as it does from the pool.
    m_port.DownloadDone(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count()),
                        total);
    return outcome;
}
