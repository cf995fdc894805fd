// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteinfo.h"

#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

#include "net/stopsignal.h"
#include "remote/infotexts.h"
#include "tests/support/localsockets.h"
#include "tests/support/testserver.h"
#include "text/ciphertext.h"
#include "tools/infoservice/infoservice.h"

namespace
{

// Drives CRemoteInfo::RequestInfo against test servers and checks both what it asks for and what
// it keeps. A request goes from a service address to a block of entries, then to an entry whose
// answer fills the information items and the caller's site names. Failures are planted at each of
// these steps to show when the next entry or the next address is tried, and what is left when
// nothing answers. CInfoService plays the whole service, while the tests that need an odd answer
// at one step build their own routes on TestHttpServer.
const QString kProduct = QStringLiteral("kestrow_11");

// The expected query and the placeholder come from stored, enciphered constants, so they are
// deciphered here before being compared with or put into plain text.
QString Plain(QStringView stored)
{
    return CipherText(stored, CIPHER_DECIPHER);
}

// Has the shape that is accepted: seven information items and three site names. The version
// becomes item 0, so a test with two entries can name them "first" and "second" and read there
// which one answered.
ST_INFOANSWER GoodAnswer(const QString& version = QStringLiteral("14.12.07.02"))
{
    return {{version, QStringLiteral("https://example.org/kestrow.deb"), QStringLiteral("三"),
             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")},
            {QStringLiteral("QQ空间"), QStringLiteral("百度相册"), QStringLiteral("淘宝天猫1688")}};
}

// Copies the items out one by one up to InfoCount(), because GetInfoItem throws for an index
// outside the list. The result can then be compared as a whole.
QStringList InfoOf(const CRemoteInfo& info)
{
    QStringList items;
    for (qsizetype i = 0; i < info.InfoCount(); ++i)
        items.append(info.GetInfoItem(i));
    return items;
}

TEST(RemoteInfo, AnsweringServiceFillsTheListsAndTheNumbers)
{
    const CInfoService service({GoodAnswer()});
    CRemoteInfo info({service.Address()});
    // Before any request both numbers are 0, which is how "nothing asked yet" shows in the text.
    EXPECT_EQ(info.FormatServiceNumbers(), QStringLiteral("\tSrv Info:0_0"));

    QStringList siteNames;
    info.RequestInfo(kProduct, siteNames);

    EXPECT_EQ(siteNames, GoodAnswer().siteNames);
    EXPECT_EQ(InfoOf(info), GoodAnswer().info);
    // Both numbers count from 1, so the first entry of the first address gives 1 and 1.
    EXPECT_EQ(info.ServerNo(), 1);
    EXPECT_EQ(info.EntryNo(), 1);
    EXPECT_EQ(info.FormatServiceNumbers(), QStringLiteral("\tSrv Info:1_1"));
    // Seven items have the indexes 0 to 6, so 7 is the first one past the end.
    EXPECT_THROW(info.GetInfoItem(7), std::out_of_range);
    EXPECT_THROW(info.GetInfoItem(-1), std::out_of_range);

    // The service address, the entry block it points at, and the entry: a
    // ".htm" page with the product code in its path, asked at its ".php" page.
    const std::vector<std::string> requests = service.Requests();
    // Must stop the test on a mismatch, since the lines below index the vector. Request 0 is not
    // compared here because its query ends in a random fraction; the next test takes it apart.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], "/kestrow/entries");
    EXPECT_EQ(QString::fromStdString(requests[2]),
              QStringLiteral("/kestrow/info/1/kestrow_11.php?") + Plain(kStoredInfoQuery));
}

TEST(RemoteInfo, FirstRequestJoinsItsQueryByTheAddressAndSendsTheFractionEncoded)
{
    struct Case
    {
        QString query;  // of the service address
        QString joined; // what the request's query starts with
    };
    // An address without a query gets its first parameter after "?", one that already has a query
    // gets it after "&".
    const Case cases[] = {
        {QString(), QStringLiteral("?f=T&t=")},
        {QStringLiteral("?lang=zh"), QStringLiteral("?lang=zh&f=T&t=")},
    };
    // The line feed that ends the fraction has to arrive as %0A; sent raw, it would break the
    // request line.
    const QRegularExpression encodedFraction(QStringLiteral("^[01]\\.\\d{16}%0A$"));
    for (const Case& test : cases)
    {
        const CInfoService service({GoodAnswer()});
        CRemoteInfo info({service.Address() + test.query});
        QStringList siteNames;
        info.RequestInfo(kProduct, siteNames);

        // Guards front(), which must not be called on an empty vector.
        ASSERT_FALSE(service.Requests().empty());
        const QString first = QString::fromStdString(service.Requests().front());
        const QString start = QStringLiteral("/kestrow/start") + test.joined;
        // Cutting off start.size() characters leaves the fraction only if the request really
        // begins with that text, so a mismatch ends the test here.
        ASSERT_TRUE(first.startsWith(start)) << first.toStdString();
        EXPECT_TRUE(encodedFraction.match(first.mid(start.size())).hasMatch())
            << first.toStdString();
        // The longer query must still reach the same service, so the answer is checked as well as
        // the request.
        EXPECT_EQ(siteNames, GoodAnswer().siteNames) << first.toStdString();
    }
}

// The leading digit may be 1 as well as 0, and the range includes both ends.
TEST(RemoteInfo, RandomFractionIsBetweenZeroAndOneWithSixteenDecimalsAndALineFeed)
{
    const QString fraction = CRemoteInfo::RandomFraction();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[01]\\.\\d{16}\\n$")).match(fraction).hasMatch())
        << fraction.toStdString();
    const double value = fraction.trimmed().toDouble();
    // The pattern alone would also let 1.5000000000000000 through; the two bounds rule that out.
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 1.0);
}

TEST(RemoteInfo, EntryGetsTheCodeThenTheQueryThenThePhpPage)
{
    struct Case
    {
        QString entry; // {code}: the placeholder
        std::string path;
        QString target; // %1: the program's query
    };
    // Two rules meet here. A path ending in ".htm" is asked at ".php", also when a query follows
    // it, while "/ask" and "/page.html" stay as they are. The program's query is joined by "&" if
    // the entry has a query and by "?" if not, so "/info.htm?code={code}" becomes
    // "/info.php?code=kestrow_11&" and then the query.
    const Case cases[] = {
        {QStringLiteral("/info/{code}.htm"), "/info/kestrow_11.php",
         QStringLiteral("/info/kestrow_11.php?%1")},
        {QStringLiteral("/info.htm?code={code}"), "/info.php",
         QStringLiteral("/info.php?code=kestrow_11&%1")},
        {QStringLiteral("/ask?code={code}"), "/ask", QStringLiteral("/ask?code=kestrow_11&%1")},
        {QStringLiteral("/page.html"), "/page.html", QStringLiteral("/page.html?%1")},
    };
    for (const Case& test : cases)
    {
        // This time the service address's answer carries the entry block itself.
        TestHttpServer server;
        // The cases spell the placeholder {code} for reading; the entry sent to the program must
        // hold the real one. replace() changes its string in place, hence the copy of the const
        // case.
        const QString entry =
            server.Url(QString(test.entry)
                           .replace(QStringLiteral("{code}"), Plain(kStoredCodePlaceholder))
                           .toStdString());
        server.Route("/service", TestHttpServer::Body(EntryBlockAnswer({entry})));
        server.Route(test.path, TestHttpServer::Body(InfoAnswer(GoodAnswer())));
        CRemoteInfo info({server.Url("/service")});
        QStringList siteNames;
        info.RequestInfo(kProduct, siteNames);

        EXPECT_EQ(QString::fromStdString(server.LastRequest(test.path).target),
                  test.target.arg(Plain(kStoredInfoQuery)));
        EXPECT_EQ(info.InfoCount(), 7) << test.path;
        // One request for the service address and one for the entry. The server is made anew for
        // each case, so the count starts from nothing.
        EXPECT_EQ(server.Requests(), 2) << test.path;
    }
}

TEST(RemoteInfo, BackslashBeforeALineFeedIsDeleted)
{
    ST_INFOANSWER answer = GoodAnswer();
    // Item 2 has the backslash in the middle and item 4 at the end, both before a line feed: the
    // backslash goes and the line feed stays. In item 3 no line feed follows, so both backslashes
    // of the path are kept.
    answer.info[2] = QStringLiteral("line one\\\nline two");
    answer.info[3] = QStringLiteral("C:\\dir\\");
    answer.info[4] = QStringLiteral("ends\\\n");
    const CInfoService service({answer});
    CRemoteInfo info({service.Address()});
    QStringList siteNames;
    info.RequestInfo(kProduct, siteNames);

    // Stops here if the answer was refused, as GetInfoItem would throw on the empty list.
    ASSERT_EQ(info.InfoCount(), 7);
    EXPECT_EQ(info.GetInfoItem(2), QStringLiteral("line one\nline two"));
    EXPECT_EQ(info.GetInfoItem(3), QStringLiteral("C:\\dir\\"));
    EXPECT_EQ(info.GetInfoItem(4), QStringLiteral("ends\n"));
}

TEST(RemoteInfo, OnlySevenElementsAndSomeSiteNamesMakeAnAnswer)
{
    struct Case
    {
        const char* name;
        QStringList info;
        QStringList siteNames;
        int entry; // the entry that answered
    };
    const QStringList names = GoodAnswer().siteNames;
    // Six elements are joined by five separators, one too few for an answer to be accepted.
    const QStringList six = GoodAnswer().info.mid(0, 6);
    // Too few and too many elements are refused alike, and so are seven good elements without a
    // site name. Each refusal moves on to the second entry of the same address.
    const Case cases[] = {
        {"six separators", GoodAnswer(QStringLiteral("first")).info, names, 1},
        {"five separators", six, names, 2},
        {"seven separators", six + QStringList{QStringLiteral("7"), QStringLiteral("8")}, names, 2},
        {"no site names", GoodAnswer(QStringLiteral("first")).info, {}, 2},
    };
    for (const Case& test : cases)
    {
        // The second entry is good in every case, so a refusal of the first shows as entry 2 and
        // "second" instead of as empty lists.
        const CInfoService service(
            {{test.info, test.siteNames}, GoodAnswer(QStringLiteral("second"))});
        CRemoteInfo info({service.Address()});
        QStringList siteNames;
        info.RequestInfo(kProduct, siteNames);

        EXPECT_EQ(info.EntryNo(), test.entry) << test.name;
        ASSERT_EQ(info.InfoCount(), 7) << test.name;
        EXPECT_EQ(info.GetInfoItem(0), test.entry == 1 ? u"first" : u"second") << test.name;
        // The refused entries with names carry the same three as the good one, so names kept from
        // a refused answer and added to would show up as six.
        EXPECT_EQ(siteNames, names) << test.name;
    }
}

TEST(RemoteInfo, RefusedLastEntryLeavesBothListsEmpty)
{
    // The only entry has good site names but six elements. With nothing to fall back on, the names
    // must be dropped along with the items.
    const CInfoService service({{GoodAnswer().info.mid(0, 6), GoodAnswer().siteNames}});
    CRemoteInfo info({service.Address()});
    QStringList siteNames;
    info.RequestInfo(kProduct, siteNames);

    EXPECT_EQ(info.InfoCount(), 0);
    EXPECT_TRUE(siteNames.isEmpty());
    EXPECT_THROW(info.GetInfoItem(0), std::out_of_range);
}

TEST(RemoteInfo, InformationAnswerIsReadUpToItsFirstO)
{
    struct Case
    {
        const char* name;
        std::string answer;
        bool taken;
    };
    const std::string stored = InfoAnswer(GoodAnswer(QStringLiteral("first")));
    // Everything before the first 'O' is the payload. The cases below put it back together with
    // different ends.
    const std::string digits = stored.substr(0, stored.find('O'));
    // What follows the 'O' does not matter, but the 'O' itself must be there, and an answer
    // starting with it has an empty payload and is refused.
    const Case cases[] = {
        {"ended by OK", stored, true},
        {"ended by O alone", digits + "O", true},
        {"no O", digits, false},
        {"O first", "O" + stored, false},
    };
    for (const Case& test : cases)
    {
        TestHttpServer server;
        server.Route("/service", TestHttpServer::Body(EntryBlockAnswer(
                                     {server.Url("/first"), server.Url("/second")})));
        server.Route("/first", TestHttpServer::Body(test.answer, "text/plain"));
        server.Route("/second",
                     TestHttpServer::Body(InfoAnswer(GoodAnswer(QStringLiteral("second")))));
        CRemoteInfo info({server.Url("/service")});
        QStringList siteNames;
        info.RequestInfo(kProduct, siteNames);

        ASSERT_EQ(info.InfoCount(), 7) << test.name;
        EXPECT_EQ(info.GetInfoItem(0), test.taken ? u"first" : u"second") << test.name;
    }
}

TEST(RemoteInfo, AddressWithoutEntriesMovesOnToTheNextAddress)
{
    TestHttpServer server;
    server.Route("/no-markers", TestHttpServer::Body("<html><body>maintenance</body></html>"));
    server.Route("/dead-link",
                 TestHttpServer::Body(EntriesLinkAnswer(RefusedAddress(QStringLiteral("/block")))));
    server.Route("/no-entries", TestHttpServer::Body(EntryBlockAnswer({})));
    // Each address fails one step later than the one before: no connection, a page without the
    // expected markers, a link to an entry block that cannot be reached, and a block that lists
    // nothing.
    const QString firstAddresses[] = {
        RefusedAddress(QStringLiteral("/kestrow/start")),
        server.Url("/no-markers"),
        server.Url("/dead-link"),
        server.Url("/no-entries"),
    };
    for (const QString& first : firstAddresses)
    {
        const CInfoService service({GoodAnswer()});
        CRemoteInfo info({first, service.Address()});
        QStringList siteNames;
        info.RequestInfo(kProduct, siteNames);

        // The failed address still counts, so the one that answered is number 2, while its entry
        // is number 1.
        EXPECT_EQ(info.ServerNo(), 2) << first.toStdString();
        EXPECT_EQ(info.EntryNo(), 1) << first.toStdString();
        EXPECT_EQ(siteNames, GoodAnswer().siteNames) << first.toStdString();
    }
}

TEST(RemoteInfo, NoAddressAnsweringLeavesEmptyListsAndTheLastAddressNumber)
{
    CRemoteInfo info({RefusedAddress(QStringLiteral("/a")), RefusedAddress(QStringLiteral("/b"))});
    QStringList siteNames;
    info.RequestInfo(kProduct, siteNames);

    EXPECT_TRUE(siteNames.isEmpty());
    EXPECT_EQ(info.InfoCount(), 0);
    // The address number is that of the last one tried, even though it failed; the entry number
    // stays 0 because no entry was ever reached.
    EXPECT_EQ(info.ServerNo(), 2);
    EXPECT_EQ(info.EntryNo(), 0);
    EXPECT_THROW(info.GetInfoItem(0), std::out_of_range);

    // With no addresses at all the request returns without trying anything, and the address number
    // stays 0.
    CRemoteInfo none;
    none.RequestInfo(kProduct, siteNames);
    EXPECT_EQ(none.ServerNo(), 0);
}

TEST(RemoteInfo, CancelEndsAWaitForASilentServiceAndSkipsTheRest)
{
    SilentListener silent;
    std::future<void> connected = silent.Connected();
    const CInfoService service({GoodAnswer()});
    CRemoteInfo info({silent.Url(QStringLiteral("/kestrow/start")), service.Address()});
    CStopSignal cancel;
    QStringList siteNames;
    // Time-outs far beyond any test run: only the cancel can end the wait.
    constexpr std::uint32_t kNeverMs = 3'600'000;
    // The request blocks, so it runs on its own thread. It writes to info and siteNames by
    // reference, so neither may be read before the join.
    std::thread startup([&] { info.RequestInfo(kProduct, siteNames, &cancel, kNeverMs); });
    // Raising the signal only after the connection stands makes sure that it interrupts a wait in
    // progress and not a request that has yet to start.
    connected.wait();
    cancel.Raise();
    startup.join();

    EXPECT_TRUE(siteNames.isEmpty());
    EXPECT_EQ(info.InfoCount(), 0);
    // The second address would have answered, so an empty request list proves that the cancel
    // ended the whole search and not just the first wait.
    EXPECT_TRUE(service.Requests().empty());
}

} // namespace
