// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/aria2follower.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "download/aria2handoff.h"
#include "download/itemtask.h"
#include "net/netenvironment.h"
#include "tests/support/recordingport.h"
#include "tests/support/testserver.h"

namespace
{

// What the stand-in daemon does with a picture.
struct ST_FATE
{
    enum Kind
    {
        Completes, // stored, and told complete from the status call nAtCall on
        Forever,   // under way until it is removed
        Refused,   // not taken: the add call of that picture fails
        Unknown,   // taken, then no longer known: its status call fails
    };
    Kind eKind = Completes;
    int nAtCall = 1;
};

// A stand-in for an aria2 daemon on this machine, answering the calls of
// the hand-off as aria2 does (each call of a multicall on its own), with
// what each picture's fate says, set by its address. It stores a picture
// where it was told to once it tells it complete. From a chosen call on it
// breaks each answer off half-way, as a daemon that went away would.
class StandInDaemon
{
public:
    StandInDaemon(TestHttpServer& server, std::string path) : m_server(server), m_path(path)
    {
        server.Route(path, [this](const httplib::Request& request, httplib::Response& response)
                     { Answer(request, response); });
    }

    QString Address() const { return m_server.Url(m_path); }
    void SetFate(const QString& address, ST_FATE fate)
    {
        std::lock_guard lock(m_mutex);
        m_fates[address] = fate;
    }
    // Calls are counted from 1, every call of every kind.
    void GoAwayAt(int call)
    {
        std::lock_guard lock(m_mutex);
        m_nGoneAt = call;
    }
    int Calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_nCalls;
    }
    int StatusCalls() const
    {
        std::lock_guard lock(m_mutex);
        return m_nStatusCalls;
    }
    // The addresses of the pictures taken out of the queue, in order.
    QStringList Removed() const
    {
        std::lock_guard lock(m_mutex);
        return m_removed;
    }
    // Every address it was given, in order.
    QStringList Added() const
    {
        std::lock_guard lock(m_mutex);
        return m_added;
    }

private:
    struct Download
    {
        QString address;
        QString path;
        ST_FATE fate;
        bool bRemoved = false;
    };

    static QJsonObject Error(const QString& message)
    {
        return {{QStringLiteral("code"), 1}, {QStringLiteral("message"), message}};
    }

    QJsonValue AddUri(const QJsonArray& params)
    {
        const QString address = params.at(1).toArray().at(0).toString();
        const QJsonObject options = params.at(2).toObject();
        m_added.append(address);
        const ST_FATE fate = m_fates[address];
        if (fate.eKind == ST_FATE::Refused)
            return Error(QStringLiteral("No URI to download."));
        const QString gid = QStringLiteral("%1").arg(++m_nGid, 16, 16, QLatin1Char('0'));
        m_downloads[gid] = {
            address, options.value(u"dir").toString() + u'/' + options.value(u"out").toString(),
            fate};
        return QJsonArray{gid};
    }

    QJsonValue TellStatus(const QString& gid)
    {
        const auto found = m_downloads.find(gid);
        if (found == m_downloads.end() || found->second.fate.eKind == ST_FATE::Unknown)
            return Error(QStringLiteral("GID %1 is not found").arg(gid));
        Download& download = found->second;
        QString status = QStringLiteral("active");
        if (download.bRemoved)
            status = QStringLiteral("removed");
        else if (download.fate.eKind == ST_FATE::Completes &&
                 m_nStatusCalls >= download.fate.nAtCall)
        {
            status = QStringLiteral("complete");
            QDir().mkpath(QFileInfo(download.path).path());
            QFile file(download.path);
            if (file.open(QIODevice::WriteOnly))
                file.write("picture");
        }
        return QJsonArray{QJsonObject{{QStringLiteral("gid"), gid},
                                      {QStringLiteral("status"), status},
                                      {QStringLiteral("totalLength"), QStringLiteral("7")}}};
    }

    QJsonValue Remove(const QString& gid)
    {
        const auto found = m_downloads.find(gid);
        if (found == m_downloads.end() || found->second.bRemoved ||
            (found->second.fate.eKind == ST_FATE::Completes &&
             m_nStatusCalls >= found->second.fate.nAtCall))
            return Error(QStringLiteral("Active Download not found for GID#%1").arg(gid));
        found->second.bRemoved = true;
        m_removed.append(found->second.address);
        return QJsonArray{gid};
    }

    // One call's answer as a multicall holds it: [result], or its error.
    QJsonValue AnswerOne(const QString& method, const QJsonArray& params)
    {
        if (method == u"aria2.addUri")
            return AddUri(params);
        if (method == u"aria2.tellStatus")
            return TellStatus(params.at(1).toString());
        return Remove(params.at(1).toString());
    }

    void Answer(const httplib::Request& request, httplib::Response& response)
    {
        std::lock_guard lock(m_mutex);
        ++m_nCalls;
        const QJsonObject call =
            QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        const QString method = call.value(u"method").toString();
        QJsonObject answer{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("id"), call.value(u"id")}};
        if (method == u"system.multicall")
        {
            const QJsonArray calls = call.value(u"params").toArray().at(0).toArray();
            if (calls.at(0).toObject().value(u"methodName").toString() == u"aria2.tellStatus")
                ++m_nStatusCalls;
            QJsonArray answers;
            for (const QJsonValue& one : calls)
                answers.append(AnswerOne(one.toObject().value(u"methodName").toString(),
                                         one.toObject().value(u"params").toArray()));
            answer.insert(QStringLiteral("result"), answers);
        }
        else if (method == u"aria2.getVersion")
            answer.insert(QStringLiteral("result"),
                          QJsonObject{{QStringLiteral("version"), QStringLiteral("1.36.0")}});
        else if (const QJsonValue one = AnswerOne(method, call.value(u"params").toArray());
                 one.isArray())
            answer.insert(QStringLiteral("result"), one.toArray().at(0));
        else
            answer.insert(QStringLiteral("error"), one);
        const std::string body = QJsonDocument(answer).toJson().toStdString();
        if (m_nGoneAt > 0 && m_nCalls >= m_nGoneAt)
            TestHttpServer::Truncated(body, body.size(), body.size() / 2)(request, response);
        else
            response.set_content(body, "application/json");
    }

    TestHttpServer& m_server;
    const std::string m_path;
    mutable std::mutex m_mutex;
    std::map<QString, ST_FATE> m_fates;
    std::map<QString, Download> m_downloads;
    QStringList m_added;
    QStringList m_removed;
    int m_nGid = 0;
    int m_nCalls = 0;
    int m_nStatusCalls = 0;
    int m_nGoneAt = 0;
};

// The hand-off to the stand-in daemon on this machine, given items as the
// job gives them and awaited in their order, as the job's finisher does.
class Aria2FollowerTest : public testing::Test
{
protected:
    void SetUp() override { InitNetwork(m_appDir.path() + QLatin1Char('/')); }

    static QString Address(const QString& item, int n)
    {
        return QStringLiteral("http://img.example/%1_%2.jpg").arg(item).arg(n);
    }
    // The item's pictures, each with its fate in the daemon.
    std::unique_ptr<IQueuedPictures> Queue(const QString& item, const std::vector<ST_FATE>& fates)
    {
        ST_ITEMTASK task;
        task.strSaveRoot = m_save.path() + QLatin1Char('/');
        task.strFolder = task.strSaveRoot + item + QLatin1Char('/');
        task.strLogFile = m_appDir.filePath(QStringLiteral("log.err"));
        for (std::size_t n = 1; n <= fates.size(); ++n)
        {
            const QString address = Address(item, static_cast<int>(n));
            m_daemon.SetFate(address, fates[n - 1]);
            task.arrUrls.append(address);
            task.arrNames.append(QStringLiteral("%1.jpg").arg(n));
        }
        return m_handoff.Queue(task);
    }

    QTemporaryDir m_appDir;
    QTemporaryDir m_save;
    TestHttpServer m_server;
    StandInDaemon m_daemon{m_server, "/jsonrpc"};
    RecordingPort m_port;
    CAria2Handoff m_handoff{{true, m_daemon.Address(), QStringLiteral("s3cret"), QString()},
                            m_save.path() + QLatin1Char('/'),
                            m_port};
};

const ST_FATE kForever{ST_FATE::Forever, 0};

// Every item under way is followed in the same calls: an item whose
// pictures end after those of the next item, and in another order than
// they were handed over, ends when its last picture does, and the next item
// ends after it without a call of its own.
TEST_F(Aria2FollowerTest, ItemsEndInTheirOrderHoweverTheirPicturesEnd)
{
    auto first = Queue(QStringLiteral("A"), {{ST_FATE::Completes, 3}, {ST_FATE::Completes, 2}});
    auto second =
        Queue(QStringLiteral("B"),
              {{ST_FATE::Completes, 1}, {ST_FATE::Completes, 1}, {ST_FATE::Completes, 1}});

    const ST_POOLOUTCOME a = first->Await();
    EXPECT_TRUE(a.bComplete);
    EXPECT_EQ(a.nStored, 2u);
    EXPECT_EQ(m_daemon.StatusCalls(), 3);
    const ST_POOLOUTCOME b = second->Await();
    EXPECT_TRUE(b.bComplete);
    EXPECT_EQ(b.nStored, 3u);
    EXPECT_EQ(m_daemon.StatusCalls(), 3);
    EXPECT_EQ(m_port.DoneMessages().size(), 2u);
    EXPECT_EQ(m_port.DoneMessages().at(0).second, 2);
    EXPECT_EQ(m_port.DoneMessages().at(1).second, 3);
}

// One call of a multicall that fails leaves the others as they are: a
// picture the daemon refuses to take halts the hand-over with the daemon's
// words, and its item's pictures under way are taken back; a picture the
// daemon no longer knows leaves its item unfinished, the rest stored.
TEST_F(Aria2FollowerTest, OneFailedCallOfAMulticallEndsOnlyItsPicture)
{
    const struct
    {
        const char* label;
        ST_FATE second; // the fate of the item's second picture of three
        std::uint32_t stored;
        QString halt;
        bool bHalted;
        QStringList removed;
    } cases[] = {
        {"refused",
         {ST_FATE::Refused, 0},
         1,
         QStringLiteral("无法连接aria2：No URI to download."),
         true,
         {Address(QStringLiteral("refused"), 3)}},
        {"unknown", {ST_FATE::Unknown, 0}, 2, QString(), false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        StandInDaemon daemon(m_server, std::string("/") + c.label + "/jsonrpc");
        RecordingPort port;
        CAria2Handoff handoff({true, daemon.Address(), QStringLiteral("s3cret"), QString()},
                              m_save.path() + QLatin1Char('/'), port);
        const QString item = QString::fromLatin1(c.label);
        ST_ITEMTASK task;
        task.strSaveRoot = m_save.path() + QLatin1Char('/');
        task.strFolder = task.strSaveRoot + item + QLatin1Char('/');
        task.strLogFile = m_appDir.filePath(QStringLiteral("log.err"));
        const ST_FATE fates[] = {{ST_FATE::Completes, 1},
                                 c.second,
                                 c.bHalted ? kForever : ST_FATE{ST_FATE::Completes, 1}};
        for (int n = 1; n <= 3; ++n)
        {
            daemon.SetFate(Address(item, n), fates[n - 1]);
            task.arrUrls.append(Address(item, n));
            task.arrNames.append(QStringLiteral("%1.jpg").arg(n));
        }
        auto pictures = handoff.Queue(task);
        EXPECT_EQ(handoff.IsHalted(), c.bHalted);

        const ST_POOLOUTCOME outcome = pictures->Await();
        EXPECT_FALSE(outcome.bComplete);
        EXPECT_EQ(outcome.nStored, c.stored);
        EXPECT_EQ(outcome.strHalt, c.halt);
        EXPECT_EQ(daemon.Removed(), c.removed);
        EXPECT_TRUE(QFile::exists(task.strFolder + QStringLiteral("1.jpg")));
    }
}

// A stop while several items are at the daemon takes the pictures not yet
// ended of all of them out of its queue at once, those it stored stay; an
// item given after the stop is not handed over, and no item awaited after
// it asks the daemon again.
TEST_F(Aria2FollowerTest, AStopTakesBackTheUnendedPicturesOfEveryItemAtOnce)
{
    auto first = Queue(QStringLiteral("A"), {{ST_FATE::Completes, 1}, kForever});
    auto second = Queue(QStringLiteral("B"), {kForever, {ST_FATE::Completes, 1}});
    auto third = Queue(QStringLiteral("C"), {kForever});
    m_handoff.RequestStop();
    auto fourth = Queue(QStringLiteral("D"), {{ST_FATE::Completes, 1}});

    const ST_POOLOUTCOME a = first->Await();
    EXPECT_EQ(m_daemon.Removed(),
              (QStringList{Address(QStringLiteral("A"), 2), Address(QStringLiteral("B"), 1),
                           Address(QStringLiteral("C"), 1)}));
    EXPECT_FALSE(m_daemon.Added().contains(Address(QStringLiteral("D"), 1)));
    const int calls = m_daemon.Calls();
    const ST_POOLOUTCOME b = second->Await();
    const ST_POOLOUTCOME c = third->Await();
    const ST_POOLOUTCOME d = fourth->Await();
    EXPECT_EQ(m_daemon.Calls(), calls);
    const struct
    {
        const char* item;
        const ST_POOLOUTCOME& outcome;
        std::uint32_t stored;
    } items[] = {{"A", a, 1}, {"B", b, 1}, {"C", c, 0}, {"D", d, 0}};
    for (const auto& item : items)
    {
        EXPECT_FALSE(item.outcome.bComplete) << item.item;
        EXPECT_EQ(item.outcome.nStored, item.stored) << item.item;
        EXPECT_TRUE(item.outcome.strHalt.isEmpty()) << item.item;
    }
}

// A daemon that goes away in the middle of a multicall, while it is asked
// for the states or while it takes the next item, halts the hand-over; the
// first item awaited carries the message that stops the job, the next ones
// end unfinished without it, and the daemon is asked nothing more.
TEST_F(Aria2FollowerTest, ADaemonGoneMidMulticallHaltsTheJobOnce)
{
    const struct
    {
        const char* label;
        int goneAt; // the call it breaks off: 1 and 2 add the items, 3 asks the states
    } cases[] = {{"asked for the states", 3}, {"taking the next item", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        StandInDaemon daemon(m_server, "/gone" + std::to_string(c.goneAt) + "/jsonrpc");
        daemon.GoAwayAt(c.goneAt);
        RecordingPort port;
        CAria2Handoff handoff({true, daemon.Address(), QStringLiteral("s3cret"), QString()},
                              m_save.path() + QLatin1Char('/'), port);
        std::vector<std::unique_ptr<IQueuedPictures>> items;
        for (const char* name : {"A", "B"})
        {
            ST_ITEMTASK task;
            task.strSaveRoot = m_save.path() + QLatin1Char('/');
            task.strFolder = task.strSaveRoot + QString::fromLatin1(name) + QLatin1Char('/');
            task.arrUrls = {Address(QString::fromLatin1(name), 1)};
            task.arrNames = {QStringLiteral("1.jpg")};
            daemon.SetFate(task.arrUrls[0], {ST_FATE::Completes, 1});
            items.push_back(handoff.Queue(task));
        }

        const ST_POOLOUTCOME a = items[0]->Await();
        EXPECT_TRUE(handoff.IsHalted());
        EXPECT_TRUE(a.strHalt.startsWith(QStringLiteral("无法连接aria2：")))
            << a.strHalt.toStdString();
        EXPECT_FALSE(a.bComplete);
        const ST_POOLOUTCOME b = items[1]->Await();
        EXPECT_TRUE(b.strHalt.isEmpty()) << b.strHalt.toStdString();
        EXPECT_FALSE(b.bComplete);
        EXPECT_EQ(daemon.Calls(), c.goneAt);
    }
}

} // namespace
