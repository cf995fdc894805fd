// SPDX-License-Identifier: GPL-3.0-or-later

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include "net/dataclient.h"
#include "tests/net/nettestfixture.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"

namespace
{

// Plays one refusing or ordinary first answer to a page fetch and to a data call, then checks
// whether the caller cooled down and asked again. Each table row is combined with both callers.
// The test installs a route whose first reply is the row's answer and whose later replies are a
// success, runs the fetch or call, and compares the number of requests and the reported waits with
// the row. The request counter and the list of waits belong to the fixture, which is fresh for
// each case.
const QString kDataHost = QStringLiteral("h5api.m.taobao.com");
const QString kItemApi = QStringLiteral("mtop.taobao.pcdetail.data.get");
const char kBusy[] = "busy";
// Sent with status 200, so the refusal is visible only in the words of the "ret" entry and a
// caller that looks at the status alone takes it for a good answer.
const char kTrafficLimit[] =
    R"({"ret":["FAIL_SYS_TRAFFIC_LIMIT::哎哟喂,被挤爆啦,请稍后重试"],"data":{}})";
const char kSuccess[] = R"({"ret":["SUCCESS::调用成功"],"data":{"item":{}}})";

enum class Caller
{
    Page,
    DataCall,
};

// The first answer a host gives; what follows it goes through.
struct ST_FIRSTANSWER
{
    const char* name;
    int status;
    const char* retryAfter; // null: the answer names no wait
    const char* body;
    bool bPageThrottled;
    bool bCallThrottled;
    int nWait; // the cool-down the throttled caller waits, in seconds
};

// With the quick pace the first cool-down is a second.
const ST_FIRSTANSWER kFirstAnswers[] = {
    {"Status420", 420, nullptr, kBusy, true, true, 1},
    {"Status429NamingTwoSeconds", 429, "2", kBusy, true, true, 2},
    {"Status503NamingASecond", 503, "1", kBusy, true, true, 1},
    {"Status503NamingNoWait", 503, nullptr, kBusy, false, false, 0},
    // Only a data call reads its answer's words as a refusal.
    {"TrafficLimitAnswer", 200, nullptr, kTrafficLimit, false, true, 1},
    {"Ok", 200, nullptr, kSuccess, false, false, 0},
    {"Status500", 500, nullptr, kBusy, false, false, 0},
};

// GoogleTest finds this overload through the namespace of the argument's type, so it must stay
// beside the struct. A failing case then shows its name instead of raw bytes.
void PrintTo(const ST_FIRSTANSWER& first, std::ostream* out)
{
    *out << first.name;
}

void PrintTo(Caller caller, std::ostream* out)
{
    *out << (caller == Caller::Page ? "page" : "data call");
}

// Pages and data calls meet the same answers on hosts of a site; the
// cool-downs told are what a status line shows.
class ThrottlingTest : public NetTest,
                       public testing::WithParamInterface<std::tuple<ST_FIRSTANSWER, Caller>>
{
protected:
    void SetUp() override
    {
        // The base goes first. The server was already built during construction, where a failure
        // cannot stop a test, so its stored error is checked here.
        NetTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    }

    // Answers the first request with the case's answer, every later one with
    // a success.
    void AnswerFirst(const std::string& key, const ST_FIRSTANSWER& first)
    {
        m_https.Server().Route(key,
                               [this, first](const httplib::Request&, httplib::Response& response)
                               {
                                   // The post-increment yields 0 for the first request only. The
                                   // counter is atomic because the handler runs on the server's
                                   // threads while the test reads it.
                                   if (m_nRequests++ > 0)
                                   {
                                       response.set_content(kSuccess, "application/json");
                                       return;
                                   }
                                   response.status = first.status;
                                   // A null must be skipped here, as there is no header value to
                                   // build from it.
                                   if (first.retryAfter != nullptr)
                                       response.set_header("Retry-After", first.retryAfter);
                                   response.set_content(first.body, "application/json");
                               });
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_dir.path(), {kDataHost}};
    std::atomic<int> m_nRequests{0};
    std::vector<int> m_told;
};

TEST_P(ThrottlingTest, TooManyCoolsTheHostDownAndAsksAgain)
{
    const auto& [first, caller] = GetParam();
    const bool bThrottled = caller == Caller::Page ? first.bPageThrottled : first.bCallThrottled;
    if (caller == Caller::Page)
    {
        AnswerFirst("https://shop1.taobao.com/search.htm", first);
        ST_HTTPREQUEST request =
            PageRequest(QStringLiteral("https://shop1.taobao.com/search.htm?pageNo=2"));
        request.bPaced = true;
        request.onCoolDown = [this](int seconds) { m_told.push_back(seconds); };
        CUrlSource source;
        EXPECT_TRUE(source.Fetch(request, 0));
        // A throttled page ends with the second answer's 200. An unthrottled one keeps its first
        // status, so the 500 row still fetches successfully and reports 500.
        EXPECT_EQ(source.Outcome().nStatus, bThrottled ? 200 : first.status);
    }
    else
    {
        AnswerFirst("https://" + kDataHost.toStdString() + "/h5/" + kItemApi.toStdString() +
                        "/1.0/",
                    first);
        CDataClient client(nullptr, nullptr, [this](int seconds) { m_told.push_back(seconds); });
        const ST_DATAANSWER answer =
            client.Call({kDataHost, kItemApi, QStringLiteral("1.0"), R"({"id":"7"})", QString()});
        if (bThrottled)
        {
            EXPECT_EQ(answer.verdict.eVerdict, DataVerdict::Success);
        }
        else
        {
            // A plain failure such as 500 need not be a success, it only must not count as
            // throttling.
            EXPECT_NE(answer.verdict.eVerdict, DataVerdict::Throttled);
        }
    }
    EXPECT_EQ(m_nRequests, bThrottled ? 2 : 1);
    // Asserted rather than expected, because front() below is undefined on an empty list.
    ASSERT_EQ(m_told.empty(), !bThrottled);
    if (bThrottled)
    {
        // Only the first report is compared. For the 429 row with "Retry-After: 2" it is 2, where
        // the same status without the header would leave the wait to the pace.
        EXPECT_EQ(m_told.front(), first.nWait);
    }
}

// Seven answers times two callers give 14 cases, named like Status420_Page. The names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FirstAnswers, ThrottlingTest,
                         testing::Combine(testing::ValuesIn(kFirstAnswers),
                                          testing::Values(Caller::Page, Caller::DataCall)),
                         [](const testing::TestParamInfo<std::tuple<ST_FIRSTANSWER, Caller>>& info)
                         {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Caller::Page ? "_Page"
                                                                             : "_DataCall");
                         });

} // namespace
