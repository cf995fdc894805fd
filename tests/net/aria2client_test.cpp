// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/aria2client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include "tests/support/aria2daemon.h"
#include "tests/support/filebytes.h"
#include "tests/support/testserver.h"

namespace
{

// Asks for the downloads' states until none is waiting or under way.
std::vector<ST_ARIA2STATUS> StatusesWhenEnded(const CAria2Client& client, const QStringList& gids)
{
    std::vector<ST_ARIA2STATUS> statuses;
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (client.TellStatuses(gids, statuses).eFailure != Aria2Failure::None)
            return {};
        if (std::none_of(statuses.begin(), statuses.end(),
                         [](const ST_ARIA2STATUS& status) {
                             return status.strStatus == u"active" || status.strStatus == u"waiting";
                         }))
            return statuses;
        QThread::msleep(50);
    }
    return statuses;
}

class Aria2ClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_daemon.Ready())
            GTEST_FAIL() << "aria2c did not start (apt-get install aria2)";
    }

    Aria2Daemon m_daemon;
    TestHttpServer m_server;
};

// The daemon answers with the right secret; a wrong one, no daemon, and a
// server that is no daemon are told apart, and no text holds the secret.
TEST_F(Aria2ClientTest, TellsAnAnsweringDaemonFromTheFailures)
{
    m_server.Route("/jsonrpc", TestHttpServer::Body("<html>a web page</html>"));
    const struct
    {
        QString address;
        QString secret;
        Aria2Failure failure;
    } cases[] = {
        {m_daemon.Address(), m_daemon.Secret(), Aria2Failure::None},
        {m_daemon.Address(), QStringLiteral("wrong-secret"), Aria2Failure::Unauthorized},
        {m_daemon.Address(), QString(), Aria2Failure::Unauthorized},
        {RefusedAddress(QStringLiteral("/jsonrpc")), m_daemon.Secret(), Aria2Failure::Unreachable},
        {m_server.Url("/jsonrpc"), m_daemon.Secret(), Aria2Failure::Foreign},
        {QStringLiteral("ftp://127.0.0.1/jsonrpc"), m_daemon.Secret(), Aria2Failure::Unreachable},
    };
    for (const auto& c : cases)
    {
        const ST_ARIA2REPLY reply = CAria2Client(c.address, c.secret).Check();
        EXPECT_EQ(reply.eFailure, c.failure) << c.address.toStdString();
        EXPECT_EQ(reply.strText.isEmpty(), c.failure == Aria2Failure::None)
            << c.address.toStdString();
        EXPECT_FALSE(reply.strText.contains(m_daemon.Secret())) << c.address.toStdString();
    }
}

// A picture handed over lands in the folder and under the name given, byte
// for byte, fetched with the headers given.
TEST_F(Aria2ClientTest, AnAddedPictureLandsWhereItIsNamed)
{
    const QByteArray picture("\xFF\xD8\xFF\xE0 a picture", 15);
    m_server.Route("/big.jpg", TestHttpServer::Body(Std(picture), "image/jpeg"));
    const CAria2Client client(m_daemon.Address(), m_daemon.Secret());
    const QString folder = m_daemon.Folder() + QStringLiteral("/小店/手套");
    const ST_ARIA2REPLY added =
        client.AddUri({m_server.Url("/big.jpg"),
                       folder,
                       QStringLiteral("主图_1.jpg"),
                       {QStringLiteral("Referer: http://item.taobao.com/item.htm?id=32")}});
    ASSERT_EQ(added.eFailure, Aria2Failure::None) << added.strText.toStdString();
    const std::vector<ST_ARIA2STATUS> statuses =
        StatusesWhenEnded(client, {added.result.toString()});
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].strStatus, QStringLiteral("complete"));
    EXPECT_EQ(ReadBytes(QDir(folder).filePath(QStringLiteral("主图_1.jpg"))), picture);
    EXPECT_EQ(m_server.LastRequest("/big.jpg").get_header_value("Referer"),
              "http://item.taobao.com/item.htm?id=32");
}

// A picture the server refuses ends in an error with the daemon's words; a
// removed one ends removed; a gid the daemon never gave has no state.
TEST_F(Aria2ClientTest, ErrorsRemovalsAndUnknownDownloadsAreReported)
{
    m_server.Route("/gone.jpg", TestHttpServer::Body("missing", "text/html", {}, 404));
    m_server.Route("/slow.jpg", TestHttpServer::Stalling(std::string(4096, 'x'), 10,
                                                         std::chrono::milliseconds(3000)));
    const CAria2Client client(m_daemon.Address(), m_daemon.Secret());
    const ST_ARIA2REPLY gone =
        client.AddUri({m_server.Url("/gone.jpg"), m_daemon.Folder(), QStringLiteral("a.jpg"), {}});
    const ST_ARIA2REPLY slow =
        client.AddUri({m_server.Url("/slow.jpg"), m_daemon.Folder(), QStringLiteral("b.jpg"), {}});
    ASSERT_EQ(gone.eFailure, Aria2Failure::None);
    ASSERT_EQ(slow.eFailure, Aria2Failure::None);
    EXPECT_EQ(client.Remove(slow.result.toString()).eFailure, Aria2Failure::None);
    const std::vector<ST_ARIA2STATUS> statuses =
        StatusesWhenEnded(client, {gone.result.toString(), slow.result.toString(),
                                   QStringLiteral("0123456789abcdef")});
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0].strStatus, QStringLiteral("error"));
    EXPECT_FALSE(statuses[0].strErrorMessage.isEmpty());
    EXPECT_EQ(statuses[1].strStatus, QStringLiteral("removed"));
    EXPECT_TRUE(statuses[2].strStatus.isEmpty());
}

// Pictures added in one call are answered one by one: one the daemon
// refuses gets the daemon's words and the others their gids; those taken
// out again in one call end removed, one already stored stays.
TEST_F(Aria2ClientTest, PicturesAddedAndRemovedInOneCallAreAnsweredOneByOne)
{
    m_server.Route("/a.jpg", TestHttpServer::Body("a picture", "image/jpeg"));
    m_server.Route("/slow.jpg", TestHttpServer::Stalling(std::string(4096, 'x'), 10,
                                                         std::chrono::milliseconds(3000)));
    const CAria2Client client(m_daemon.Address(), m_daemon.Secret());
    const QString folder = m_daemon.Folder();
    std::vector<ST_ARIA2REPLY> added;
    const ST_ARIA2REPLY reply =
        client.AddUris({{m_server.Url("/a.jpg"), folder, QStringLiteral("a.jpg"), {}},
                        {QStringLiteral("no address at all"), folder, QStringLiteral("b.jpg"), {}},
                        {m_server.Url("/slow.jpg"), folder, QStringLiteral("c.jpg"), {}}},
                       added);
    ASSERT_EQ(reply.eFailure, Aria2Failure::None) << reply.strText.toStdString();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].eFailure, Aria2Failure::None);
    EXPECT_EQ(added[1].eFailure, Aria2Failure::Refused);
    EXPECT_FALSE(added[1].strText.isEmpty());
    EXPECT_EQ(added[2].eFailure, Aria2Failure::None);
    const QStringList gids{added[0].result.toString(), added[2].result.toString()};
    ASSERT_EQ(StatusesWhenEnded(client, {gids[0]}).size(), 1u);
    EXPECT_EQ(client.RemoveAll(gids).eFailure, Aria2Failure::None);
    const std::vector<ST_ARIA2STATUS> statuses = StatusesWhenEnded(client, gids);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].strStatus, QStringLiteral("complete"));
    EXPECT_EQ(statuses[1].strStatus, QStringLiteral("removed"));
}

// A server that answers a status call with something that is no list of
// states fails the call, as one that answers with more than any daemon
// would; neither is taken for downloads that ended.
TEST_F(Aria2ClientTest, AnAnswerThatIsNoStateIsTheDaemonsFailure)
{
    const auto answering = [](std::string result)
    {
        return TestHttpServer::Body(R"({"jsonrpc":"2.0","id":"kestrow","result":)" + result + "}",
                                    "application/json");
    };
    m_server.Route("/string", answering(R"("OK")"));
    m_server.Route("/empty", answering("[]"));
    m_server.Route("/objects", answering(R"([{"status":"complete"}])"));
    m_server.Route("/unknown", answering(R"([[{"gid":"1","status":"done"}]])"));
    m_server.Route("/nostatus", answering(R"([[{"gid":"1"}]])"));
    m_server.Route("/huge", TestHttpServer::Body(std::string(50u << 20, ' '), "application/json"));
    const struct
    {
        const char* path;
        Aria2Failure failure;
    } cases[] = {
        {"/string", Aria2Failure::Foreign},   {"/empty", Aria2Failure::Foreign},
        {"/objects", Aria2Failure::Foreign},  {"/unknown", Aria2Failure::Foreign},
        {"/nostatus", Aria2Failure::Foreign}, {"/huge", Aria2Failure::TooLarge},
    };
    for (const auto& c : cases)
    {
        std::vector<ST_ARIA2STATUS> statuses;
        const ST_ARIA2REPLY reply = CAria2Client(m_server.Url(c.path), QStringLiteral("s"))
                                        .TellStatuses({QStringLiteral("1")}, statuses);
        EXPECT_EQ(reply.eFailure, c.failure) << c.path;
        EXPECT_TRUE(statuses.empty()) << c.path;
    }
}

} // namespace
