// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/dataclient.h"

#include <atomic>
#include <thread>

#include <QUrlQuery>

#include "net/failurewords.h"
#include "net/gunzip.h"
#include "net/netenvironment.h"
#include "net/stopsignal.h"
#include "tests/net/nettestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"

namespace
{

using namespace std::chrono_literals;

const QString kItemApi = QStringLiteral("mtop.taobao.pcdetail.data.get");
const QString kDataHost = QStringLiteral("h5api.m.taobao.com");

TEST(DataCallSignature, IsTheMd5OfTokenTimeKeyAndData)
{
    EXPECT_EQ(DataCallSignature("abc123", 1700000000000, kWebAppKey,
                                R"({"id":"680735409296","detail_v":"3.3.2"})"),
              QStringLiteral("c18fdda02228e4e35dc6836c0719dc22"));
    const QUrlQuery query(QUrl(DataCallAddress(
        {kDataHost, kItemApi, QStringLiteral("1.0"), R"({"id":"1 & 2"})", QString()}, "abc123",
        1700000000000, kWebAppKey)));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("api")), kItemApi);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("appKey")), QStringLiteral("12574478"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("t")), QStringLiteral("1700000000000"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded),
              QStringLiteral(R"({"id":"1 & 2"})"));
    EXPECT_TRUE(DataCallAddress({kDataHost, kItemApi, QStringLiteral("1.0"), "{}", QString()}, "",
                                1, kWebAppKey)
                    .startsWith(QStringLiteral(
                        "https://h5api.m.taobao.com/h5/mtop.taobao.pcdetail.data.get/1.0/?")));
}

// The calls go over https through the tunnel to the stand-in, which checks
// the token and the signature as the real service does.
class DataClientTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_service.Serve(kItemApi, QStringLiteral("1.0"),
                        [](const QJsonObject& data)
                        {
                            return DataServiceStandIn::Success(
                                kItemApi, QStringLiteral("1.0"),
                                "{\"item\":{\"itemId\":\"" + data.value(u"id").toString().toUtf8() +
                                    "\"}}");
                        });
    }

    static ST_DATACALL ItemCall(const char* id)
    {
        return {kDataHost, kItemApi, QStringLiteral("1.0"), QByteArray(R"({"id":")") + id + R"("})",
                QStringLiteral("https://item.taobao.com/item.htm?id=") + QLatin1String(id)};
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_dir.path(), {kDataHost}};
    DataServiceStandIn m_service{m_https.Server(), kDataHost};
};

// The first call finds no token cookie and is signed again with the one the
// answer set; later calls are signed with it from the start, and a token
// grown old is replaced the same way.
TEST_F(DataClientTest, TheTokenIsFetchedOnceAndRenewedWhenOld)
{
    CDataClient client(nullptr, nullptr);
    const ST_DATAANSWER first = client.Call(ItemCall("7"));
    EXPECT_EQ(first.verdict.eVerdict, DataVerdict::Success);
    EXPECT_TRUE(first.body.contains(R"("itemId":"7")"));
    EXPECT_EQ(m_service.Calls(), 2);
    EXPECT_EQ(client.Call(ItemCall("8")).verdict.eVerdict, DataVerdict::Success);
    EXPECT_EQ(m_service.Calls(), 3);
    m_service.RenewToken();
    EXPECT_EQ(client.Call(ItemCall("9")).verdict.eVerdict, DataVerdict::Success);
    EXPECT_EQ(m_service.Calls(), 5);
    EXPECT_EQ(m_service.SignedCalls(), 3);
    EXPECT_EQ(m_service.CallData(),
              (std::vector<QByteArray>{R"({"id":"7"})", R"({"id":"8"})", R"({"id":"9"})"}));
}

// What the client cannot mend itself comes back to the job that called.
TEST_F(DataClientTest, ALoginOrACheckComesBackToTheCaller)
{
    const QString login = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
    m_service.Serve(
        login, QStringLiteral("1.0"),
        [login](const QJsonObject&)
        { return DataServiceStandIn::Success(login, QStringLiteral("1.0"), "{}"); },
        true);
    CDataClient client(nullptr, nullptr);
    const ST_DATAANSWER needsLogin =
        client.Call({kDataHost, login, QStringLiteral("1.0"), "{}", QString()});
    EXPECT_EQ(needsLogin.verdict.eVerdict, DataVerdict::Login);

    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x=1");
    m_service.CheckNext(check);
    const ST_DATAANSWER checked = client.Call(ItemCall("7"));
    EXPECT_EQ(checked.verdict.eVerdict, DataVerdict::Check);
    EXPECT_EQ(checked.verdict.strCheckAddress, check);
}

// A call the site sends on to its punish page meets a check that names
// that page; the call's own fetch of the page passes nothing.
TEST_F(DataClientTest, ACallSentOnToAPunishPageMeetsACheck)
{
    const QString punish = QStringLiteral("https://punish.taobao.com/punish?x5secdata=c&x5step=1");
    m_service.SendNextToCheck(punish);
    CDataClient client(nullptr, nullptr);
    for (const char* id : {"7", "8"})
    {
        const ST_DATAANSWER checked = client.Call(ItemCall(id));
        EXPECT_EQ(checked.verdict.eVerdict, DataVerdict::Check) << id;
        EXPECT_EQ(checked.verdict.strCheckAddress, punish) << id;
    }
    EXPECT_TRUE(m_service.CallData().empty());
}

// An answer that asks for a check slows its host's pace, and nothing else:
// a login does not, nor another host.
TEST_F(DataClientTest, ACheckSlowsItsHostsPace)
{
    ST_PACE pace = QuickPaceValues();
    pace.gap = std::chrono::milliseconds(1);
    SetHostPace(pace);
    const std::shared_ptr<CHostPacing> pacing = SharedHostPacing();
    const QString login = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
    m_service.Serve(
        login, QStringLiteral("1.0"),
        [login](const QJsonObject&)
        { return DataServiceStandIn::Success(login, QStringLiteral("1.0"), "{}"); },
        true);
    CDataClient client(nullptr, nullptr);
    ASSERT_EQ(
        client.Call({kDataHost, login, QStringLiteral("1.0"), "{}", QString()}).verdict.eVerdict,
        DataVerdict::Login);
    EXPECT_EQ(pacing->GapOf(kDataHost), std::chrono::milliseconds(1));

    m_service.CheckNext(QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x=1"));
    ASSERT_EQ(client.Call(ItemCall("7")).verdict.eVerdict, DataVerdict::Check);
    EXPECT_EQ(pacing->GapOf(kDataHost), std::chrono::milliseconds(2));
    EXPECT_EQ(pacing->GapOf(QStringLiteral("h5api.m.tmall.com")), std::chrono::milliseconds(1));
    EXPECT_EQ(pacing->TakeSlowerGap(), std::chrono::milliseconds(2));
}

// A host that says it gets too many calls is given its cool-down, told in
// seconds, and the call is made again; a stop ends the wait at once.
TEST_F(DataClientTest, AThrottledCallWaitsItsCoolDownAndAStopEndsIt)
{
    std::vector<int> told;
    CDataClient client(nullptr, nullptr, [&told](int seconds) { told.push_back(seconds); });
    m_service.ThrottleNext(1);
    EXPECT_EQ(client.Call(ItemCall("7")).verdict.eVerdict, DataVerdict::Success);
    EXPECT_EQ(told, std::vector<int>{1});

    CStopSignal stop;
    std::atomic<bool> waiting{false};
    CDataClient stopped(nullptr, &stop, [&waiting](int) { waiting = true; });
    m_service.ThrottleNext(100);
    std::thread stopper(
        [&]
        {
            while (!waiting)
                std::this_thread::sleep_for(10ms);
            stop.Raise();
        });
    const ST_DATAANSWER answer = stopped.Call(ItemCall("8"));
    stopper.join();
    EXPECT_EQ(answer.verdict.eVerdict, DataVerdict::Other);
    EXPECT_EQ(answer.verdict.strText, QStringLiteral("stopped"));
}

// An answer larger than any of the service's is told as too large, not as
// an answer the service did not give; the answer names where it came from.
TEST_F(DataClientTest, AnAnswerTooLargeIsToldAsSuch)
{
    const QString huge = QStringLiteral("mtop.taobao.huge");
    m_service.Serve(huge, QStringLiteral("1.0"),
                    [](const QJsonObject&) { return QByteArray(kMaxPageBytes + 1024, ' '); });
    CDataClient client(nullptr, nullptr);
    const ST_DATAANSWER answer =
        client.Call({kDataHost, huge, QStringLiteral("1.0"), "{}", QString()});
    EXPECT_EQ(answer.verdict.eVerdict, DataVerdict::Other);
    EXPECT_EQ(answer.verdict.strText, QStringLiteral("数据服务的回答过大"));
    EXPECT_TRUE(client.Call(ItemCall("7"))
                    .strFinalAddress.startsWith(QStringLiteral(
                        "https://h5api.m.taobao.com/h5/mtop.taobao.pcdetail.data.get/")));
}

// A host that keeps saying it gets too many calls is given up on after its
// longest cooling: the call ends throttled, in the program's own words.
TEST_F(DataClientTest, AHostThatKeepsThrottlingIsGivenUpOn)
{
    ST_PACE pace = QuickPaceValues();
    pace.longestCooling = 2s;
    SetHostPace(pace);
    std::vector<int> told;
    CDataClient client(nullptr, nullptr, [&told](int seconds) { told.push_back(seconds); });
    m_service.ThrottleNext(100);
    const ST_DATAANSWER answer = client.Call(ItemCall("7"));
    EXPECT_EQ(answer.verdict.eVerdict, DataVerdict::Throttled);
    EXPECT_EQ(ShownFailureWords(answer.verdict.strText),
              QStringLiteral("网站持续限制访问，请稍后再试"));
    // Cool-downs of 1 s and 2 s, then the third refusal gives up.
    EXPECT_EQ(told, (std::vector<int>{1, 2, 1}));
}

} // namespace
