// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/dataverdict.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/uitranslation.h"
#include "net/failurewords.h"

#include "tests/support/testserver.h"

namespace
{

QByteArray Ret(const char* codes)
{
    return QByteArray(R"({"api":"mtop.taobao.detail.getdesc","v":"7.0","ret":[)") + codes +
           R"(],"data":{}})";
}

// Every class of answer, from real answers where the fixtures hold one.
TEST(JudgeDataAnswer, EveryAnswerFallsIntoOneClass)
{
    const QString answered = QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/");
    const struct
    {
        const char* label;
        long status;
        QByteArray body;
        QString finalAddress;
        DataVerdict verdict;
        QString text;
    } cases[] = {
        {"item data", 200, ReadRealPage(QStringLiteral("taobao-itemdata-2024-1.json")), answered,
         DataVerdict::Success, QStringLiteral("调用成功")},
        {"shop list", 200, ReadRealPage(QStringLiteral("taobao-shoplist-2024-1.json")), answered,
         DataVerdict::Success, QStringLiteral("调用成功")},
        {"jsonp", 200, "mtopjsonp2(" + Ret(R"("SUCCESS::调用成功")") + ")", answered,
         DataVerdict::Success, QStringLiteral("调用成功")},
        {"no token", 200, ReadRealPage(QStringLiteral("mtop-fail-token-empty-1.json")), answered,
         DataVerdict::Token, QStringLiteral("令牌为空")},
        {"old token", 200, Ret(R"("FAIL_SYS_TOKEN_EXOIRED::令牌过期")"), answered,
         DataVerdict::Token, QStringLiteral("令牌过期")},
        {"old token, spelt right", 200, Ret(R"("FAIL_SYS_TOKEN_EXPIRED::令牌过期")"), answered,
         DataVerdict::Token, QStringLiteral("令牌过期")},
        {"session", 200, Ret(R"("FAIL_SYS_SESSION_EXPIRED::Session过期")"), answered,
         DataVerdict::Login, QStringLiteral("Session过期")},
        {"login", 200, Ret(R"("FAIL_BIZ_NEED_LOGIN::请登录")"), answered, DataVerdict::Login,
         QStringLiteral("请登录")},
        {"session id", 200, Ret(R"("FAIL_SYS_SID_INVALID::SID无效")"), answered, DataVerdict::Login,
         QStringLiteral("SID无效")},
        {"check, one entry", 200, Ret(R"("FAIL_SYS_USER_VALIDATE::请验证")"), answered,
         DataVerdict::Check, QStringLiteral("请验证")},
        {"check", 200, ReadRealPage(QStringLiteral("mtop-fail-rgv587-1.json")), answered,
         DataVerdict::Check, QStringLiteral("哎哟喂,被挤爆啦,请稍后重试")},
        {"traffic", 200, Ret(R"("FAIL_SYS_TRAFFIC_LIMIT::哎哟喂,被挤爆啦,请稍后重试")"), answered,
         DataVerdict::Throttled, QStringLiteral("哎哟喂,被挤爆啦,请稍后重试")},
        {"flow", 200, Ret(R"("FAIL_SYS_FLOWLIMIT::哎哟喂,被挤爆啦,请稍后重试")"), answered,
         DataVerdict::Throttled, QStringLiteral("哎哟喂,被挤爆啦,请稍后重试")},
        {"frequency", 200, Ret(R"("FAIL_BIZ_FREQUENCY_LIMIT::访问太频繁")"), answered,
         DataVerdict::Throttled, QStringLiteral("访问太频繁")},
        {"429", 429, "", answered, DataVerdict::Throttled, QStringLiteral("HTTP 429")},
        {"420", 420, "<html>slow down</html>", answered, DataVerdict::Throttled,
         QStringLiteral("HTTP 420")},
        {"api gone", 200, Ret(R"("FAIL_SYS_API_NOT_FOUNDED::请求API不存在")"), answered,
         DataVerdict::Other, QStringLiteral("FAIL_SYS_API_NOT_FOUNDED::请求API不存在")},
        {"server error", 502, "<html>Bad Gateway</html>", answered, DataVerdict::Other,
         QStringLiteral("数据服务拒绝了调用（HTTP 502）")},
        {"not json", 200, "<html>hello</html>", answered, DataVerdict::Other,
         QStringLiteral("数据服务的回答不是JSON")},
        {"cut json", 200, R"({"ret":["SUCCESS::调用成功"],"data":{)", answered, DataVerdict::Other,
         QStringLiteral("数据服务的回答不是JSON")},
        {"json of another", 200, R"({"error":"denied"})", answered, DataVerdict::Other,
         QStringLiteral("数据服务的回答中没有结果")},
        // Its words reach the status line: the cookies it echoes do not.
        {"echo", 200, Ret(R"("FAIL_BIZ_DENIED::Cookie: cookie2=c00k1e2; _m_h5_tk=tk9f8e")"),
         answered, DataVerdict::Other, QStringLiteral("FAIL_BIZ_DENIED::Cookie: ***")},
    };
    for (const auto& c : cases)
    {
        const ST_DATAVERDICT verdict = JudgeDataAnswer(c.status, c.body, c.finalAddress);
        EXPECT_EQ(verdict.eVerdict, c.verdict) << c.label;
        EXPECT_EQ(verdict.strText, c.text) << c.label;
    }
}

// A check names the page the visitor must pass: the answer's data.url, or
// the check page the call was sent to instead of an answer.
TEST(JudgeDataAnswer, ACheckNamesThePageToPass)
{
    const ST_DATAVERDICT inAnswer =
        JudgeDataAnswer(200, ReadRealPage(QStringLiteral("mtop-fail-rgv587-1.json")),
                        QStringLiteral("https://h5api.m.taobao.com/"));
    EXPECT_EQ(inAnswer.strCheckAddress,
              QStringLiteral("https://h5api.m.taobao.com:443//h5/mtop.taobao.detail.getdesc/7.0/"
                             "_____tmd_____/punish?x5secdata=REMOVED&x5step=2&action=captchascene&"
                             "pureCaptcha="));
    const QString punish =
        QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/_____tmd_____/punish?x5secdata=a");
    const ST_DATAVERDICT redirected = JudgeDataAnswer(200, "<html>slider</html>", punish);
    EXPECT_EQ(redirected.eVerdict, DataVerdict::Check);
    EXPECT_EQ(redirected.strCheckAddress, punish);
    const ST_DATAVERDICT inPage = JudgeDataAnswer(
        200, "<html><script>location.href='/_____tmd_____/punish?x5secdata=b'</script></html>",
        QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/"));
    EXPECT_EQ(inPage.eVerdict, DataVerdict::Check);
    const ST_DATAVERDICT older = JudgeDataAnswer(
        200,
        R"({"rgv587_flag":"sm","url":"https://h5api.m.taobao.com/x/_____tmd_____/punish?a=1"})",
        QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/"));
    EXPECT_EQ(older.eVerdict, DataVerdict::Check);
    EXPECT_EQ(older.strCheckAddress,
              QStringLiteral("https://h5api.m.taobao.com/x/_____tmd_____/punish?a=1"));
}

// The check page a deny capture names: where the item call was sent.
QString DenyPage()
{
    return QJsonDocument::fromJson(ReadRealPage(QStringLiteral("taobao-punish-deny-2024-1.json")))
        .object()
        .value(u"data")
        .toObject()
        .value(u"url")
        .toString();
}

// Every form a check takes is one, wherever it names its page: in the
// answer's codes with the page in data.url, a call sent on to a punish page
// (its verification path, the punish hosts, a page that denies outright), an
// answer that names such a page, or a script that sends the visitor there.
// Pages of the same hosts that are no check pages are not.
TEST(JudgeDataAnswer, EveryFormOfACheckIsOne)
{
    const QString answered = QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/");
    const QString punishTaobao =
        QStringLiteral("https://punish.taobao.com/punish?x5secdata=c&x5step=1");
    const QString punishTmall = QStringLiteral("https://punish.tmall.com/?action=captcha&uuid=d");
    const struct
    {
        const char* label;
        QByteArray body;
        QString finalAddress;
        DataVerdict verdict;
        QString checkAddress;
    } cases[] = {
        {"codes with the page in data.url", ReadRealPage(QStringLiteral("mtop-fail-rgv587-1.json")),
         answered, DataVerdict::Check,
         QStringLiteral("https://h5api.m.taobao.com:443//h5/mtop.taobao.detail.getdesc/7.0/"
                        "_____tmd_____/punish?x5secdata=REMOVED&x5step=2&action=captchascene&"
                        "pureCaptcha=")},
        {"codes with a punish host in data.url",
         R"({"ret":["FAIL_SYS_USER_VALIDATE","RGV587_ERROR::SM::哎哟喂,被挤爆啦,请稍后重试"],)"
         R"("data":{"url":"https://punish.tmall.com/?action=captcha&uuid=d"}})",
         answered, DataVerdict::Check, punishTmall},
        {"sent on to the page that denies", "<html>deny</html>", DenyPage(), DataVerdict::Check,
         DenyPage()},
        {"sent on to the Taobao punish host", "<html>slider</html>", punishTaobao,
         DataVerdict::Check, punishTaobao},
        {"sent on to the Tmall punish host", "", punishTmall, DataVerdict::Check, punishTmall},
        {"an answer that names the page that denies",
         ReadRealPage(QStringLiteral("taobao-punish-deny-2024-1.json")), answered,
         DataVerdict::Check, DenyPage()},
        {"a script that sends the visitor on",
         "<html><script>location.href='https://punish.tmall.com/?x=1'</script></html>", answered,
         DataVerdict::Check, answered},
        {"another page of the punish pages' host", Ret(R"("SUCCESS::调用成功")"),
         QStringLiteral("https://bixi.alicdn.com/static/app.js"), DataVerdict::Success, QString()},
        {"a shop's own punish folder", Ret(R"("SUCCESS::调用成功")"),
         QStringLiteral("https://shop1.taobao.com/punish/a.htm"), DataVerdict::Success, QString()},
        {"a punish host named in the query alone", Ret(R"("SUCCESS::调用成功")"),
         QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/?r=punish.taobao.com"),
         DataVerdict::Success, QString()},
    };
    for (const auto& c : cases)
    {
        const ST_DATAVERDICT verdict = JudgeDataAnswer(200, c.body, c.finalAddress);
        EXPECT_EQ(verdict.eVerdict, c.verdict) << c.label;
        EXPECT_EQ(verdict.strCheckAddress, c.checkAddress) << c.label;
    }
    EXPECT_TRUE(DenyPage().contains(QStringLiteral("action=deny")));
}

// The offer list's answer of 1688's module service, as captured: the
// risk-control reply with its check page blanked.
QByteArray ModuleCheckAnswer()
{
    const QJsonArray examples =
        QJsonDocument::fromJson(ReadRealPage(QStringLiteral("1688-module-check-2026-1.json")))
            .object()
            .value(u"examples")
            .toArray();
    for (const QJsonValue& example : examples)
    {
        if (example.toObject().value(u"name").toString() == u"shop_offer_list")
            return QJsonDocument(example.toObject().value(u"response").toObject())
                .toJson(QJsonDocument::Compact);
    }
    return {};
}

// A check whose page is missing, empty, not https or not on the sites' own
// hosts names none: the shop's or the item's own page is opened instead.
TEST(JudgeDataAnswer, ACheckNamesNoPageFromElsewhere)
{
    const QString answered = QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/");
    const auto checkTo = [](const char* url)
    {
        return QByteArray(R"({"ret":["FAIL_SYS_USER_VALIDATE","RGV587_ERROR::SM::哎哟喂"],)") +
               R"("data":{"url":")" + url + R"("}})";
    };
    const struct
    {
        const char* label;
        QByteArray body;
        QString finalAddress;
    } cases[] = {
        {"1688's module service, its page blanked", ModuleCheckAnswer(),
         QStringLiteral("https://h5api.m.1688.com/h5/mtop.alibaba.alisite.cbu.server."
                        "moduleasyncservice/1.0/")},
        {"no page", R"({"ret":["FAIL_SYS_USER_VALIDATE::请验证"],"data":{}})", answered},
        {"an empty page", checkTo(""), answered},
        {"not https", checkTo("http://h5api.m.taobao.com/_____tmd_____/punish?x=1"), answered},
        {"a script", checkTo("javascript:location='https://login.taobao.com/'"), answered},
        {"no scheme", checkTo("//h5api.m.taobao.com/_____tmd_____/punish?x=1"), answered},
        {"a look-alike host", checkTo("https://taobao.com.evil.example/_____tmd_____/punish"),
         answered},
        {"a site's name in the query", checkTo("https://evil.example/?taobao.com"), answered},
        {"a site's name as the user", checkTo("https://taobao.com@evil.example/"), answered},
        {"the older form elsewhere",
         R"({"rgv587_flag":"sm","url":"https://evil.example/_____tmd_____/punish?a=1"})", answered},
        {"sent on over http", "<html>slider</html>",
         QStringLiteral("http://punish.taobao.com/punish?x5secdata=c")},
        {"sent on elsewhere", "<html>slider</html>",
         QStringLiteral("https://evil.example/_____tmd_____/punish?x5secdata=c")},
    };
    for (const auto& c : cases)
    {
        const ST_DATAVERDICT verdict = JudgeDataAnswer(200, c.body, c.finalAddress);
        EXPECT_EQ(verdict.eVerdict, DataVerdict::Check) << c.label;
        EXPECT_EQ(verdict.strCheckAddress, QString()) << c.label;
    }
}

// An answer that is none of the service's is told in the window's
// language, each kind in its own words.
TEST(JudgeDataAnswer, AForeignAnswerIsToldByItsKindInTheWindowsLanguage)
{
    const QString answered = QStringLiteral("https://h5api.m.taobao.com/h5/x/1.0/");
    const struct
    {
        long status;
        QByteArray body;
        const char* english;
    } cases[] = {
        {200, "<html>hello</html>", "The data service's answer is not JSON"},
        {200, R"({"error":"denied"})", "The data service's answer holds no result"},
        {403, "<html>Forbidden</html>", "The data service refused the call (HTTP 403)"},
    };
    int argc = 1;
    char name[] = "net_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    const CUiTranslation english(UiLanguage::English);
    ASSERT_TRUE(english.Installed());
    for (const auto& c : cases)
    {
        const QString words = JudgeDataAnswer(c.status, c.body, answered).strText;
        EXPECT_EQ(ShownFailureWords(words), QString::fromUtf8(c.english)) << c.english;
    }
    EXPECT_EQ(ShownFailureWords(ForeignAnswerLogWords(ForeignAnswer::TooLarge, 200)),
              QStringLiteral("The data service's answer is too large"));
}

} // namespace
