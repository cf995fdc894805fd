// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "net/failurewords.h"
#include "net/hostpacing.h"
#include "net/stopsignal.h"
#include "tests/net/nettestfixture.h"
#include "tests/support/quickpace.h"

namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Pages of a site fetched at the sites' pace: one at a time per host, a
// gap between them, and a cool-down where the host says it gets too many.
class PacedFetchTest : public NetTest
{
protected:
    ST_HTTPREQUEST PacedPage(const std::string& path)
    {
        ST_HTTPREQUEST request = PageRequest(m_server.Url(path));
        request.bPaced = true;
        request.onCoolDown = [this](int seconds) { m_told.push_back(seconds); };
        return request;
    }

    CQuickPace m_pace;
    std::vector<int> m_told;
};

TEST_F(PacedFetchTest, PagesOfOneHostGoOneAtATimeWithAGap)
{
    ST_PACE pace;
    pace.gap = 300ms;
    pace.jitter = 0ms;
    SetHostPace(pace);
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> spans;
    m_server.Route("/page.htm",
                   [&](const httplib::Request&, httplib::Response& response)
                   {
                       const auto start = Clock::now();
                       const int now = ++inFlight;
                       mostInFlight = std::max(mostInFlight.load(), now);
                       std::this_thread::sleep_for(100ms);
                       --inFlight;
                       response.set_content("<html>page</html>", "text/html");
                       std::lock_guard lock(mutex);
                       spans.emplace_back(start, Clock::now());
                   });
    std::vector<std::thread> readers;
    std::atomic<int> fetched{0};
    for (int k = 0; k < 3; ++k)
        readers.emplace_back(
            [&]
            {
                CUrlSource source;
                if (source.Fetch(PacedPage("/page.htm"), 0))
                    ++fetched;
            });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(fetched, 3);
    EXPECT_EQ(mostInFlight, 1);
    std::sort(spans.begin(), spans.end());
    ASSERT_EQ(spans.size(), 3u);
    for (std::size_t k = 1; k < spans.size(); ++k)
        EXPECT_GE(spans[k].first - spans[k - 1].second, 290ms) << "page " << k;
}

// A page the host refused as too many is asked for again after the
// cool-down: the one the host named, or the first of the pace. A 503
// without a wait named is a failure of its own, and a page fetched without
// the pace takes the refusal as its answer.
TEST_F(PacedFetchTest, ARefusalAsTooManyWaitsItsCoolDownAndAsksAgain)
{
    struct Case
    {
        int status;
        const char* retryAfter;
        bool paced;
        int expectedRequests;
        long expectedStatus;
    };
    const Case cases[] = {
        {429, "1", true, 2, 200},
        {429, nullptr, true, 2, 200},
        {503, "1", true, 2, 200},
        {503, nullptr, true, 1, 503},
        {429, "1", false, 1, 429},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.status << " " << (c.retryAfter ? c.retryAfter : "-")
                                        << (c.paced ? " paced" : " unpaced"));
        // Each case has a host's pace of its own.
        SetHostPace(QuickPaceValues());
        const std::string path = "/page" + std::to_string(++n) + ".htm";
        std::atomic<int> requests{0};
        m_server.Route(path,
                       [&](const httplib::Request&, httplib::Response& response)
                       {
                           if (requests++ == 0)
                           {
                               response.status = c.status;
                               if (c.retryAfter != nullptr)
                                   response.set_header("Retry-After", c.retryAfter);
                               response.set_content("busy", "text/plain");
                               return;
                           }
                           response.set_content("<html>page</html>", "text/html");
                       });
        m_told.clear();
        ST_HTTPREQUEST request = PacedPage(path);
        request.bPaced = c.paced;
        CUrlSource source;
        source.Fetch(request, 0);
        EXPECT_EQ(requests, c.expectedRequests);
        EXPECT_EQ(source.Outcome().nStatus, c.expectedStatus);
        EXPECT_EQ(m_told, c.expectedRequests == 2 ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(PacedFetchTest, AStopEndsACoolDownAtOnce)
{
    m_server.Route("/busy.htm", TestHttpServer::Body("busy", "text/plain",
                                                     {{"Retry-After", "600"}}, 429));
    CStopSignal stop;
    ST_HTTPREQUEST request = PacedPage("/busy.htm");
    request.pStop = &stop;
    request.onCoolDown = [&stop](int) { stop.Raise(); };
    CUrlSource source;
    EXPECT_FALSE(source.Fetch(request, 0));
    EXPECT_EQ(source.Outcome().eResult, FetchResult::Cancelled);
    EXPECT_EQ(m_server.Requests("/busy.htm"), 1);
}

// A page whose host keeps saying it gets too many requests fails once its
// cool-downs in a row reach the longest cooling, in the program's own words.
TEST_F(PacedFetchTest, AHostThatKeepsRefusingIsGivenUpOn)
{
    ST_PACE pace = QuickPaceValues();
    pace.longestCooling = 1s;
    SetHostPace(pace);
    m_server.Route("/busy.htm", TestHttpServer::Body("busy", "text/plain", {}, 429));
    CUrlSource source;
    EXPECT_FALSE(source.Fetch(PacedPage("/busy.htm"), 0));
    EXPECT_EQ(source.Outcome().eResult, FetchResult::Throttled);
    EXPECT_EQ(FetchFailureWords(source.Outcome()), QStringLiteral("网站持续限制访问，请稍后再试"));
    EXPECT_EQ(m_server.Requests("/busy.htm"), 2);
}

} // namespace
