// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/videoaddress.h"

#include <gtest/gtest.h>

#include "tests/support/testserver.h"
#include "text/dataanswers.h"

namespace
{

const char kVideo[] = "https://cloud.video.taobao.com/play/u/1/p/2/e/6/t/1/7.mp4";

// An item answer whose item and head picture parts name the videos given
// (JSON values of their "url").
QByteArray ItemAnswer(const char* itemUrl, const char* headUrl)
{
    QByteArray data = R"({"ret":["SUCCESS::调用成功"],"data":{"item":{"images":[])";
    if (itemUrl != nullptr)
        data += QByteArray(R"(,"videos":[{"videoId":"7","url":)") + itemUrl + "}]";
    data += "}";
    if (headUrl != nullptr)
        data +=
            QByteArray(R"(,"componentsVO":{"headImageVO":{"videos":[{"url":)") + headUrl + "}]}}";
    return data + "}}";
}

// Where the item answers of the sites name the main video, and what of it
// is taken: the item's own list first, the head pictures' list where the
// first names none that may be fetched, and never an address that is not
// https or lies off the sites' hosts.
TEST(MainVideo, TheItemAnswerNamesItsVideoWhereTheSitesPutIt)
{
    const struct
    {
        const char* what;
        QByteArray answer;
        QString expected;
    } cases[] = {
        {"real answer with a video", ReadRealPage(QStringLiteral("taobao-itemdata-2024-3.json")),
         QStringLiteral("https://cloud.video.taobao.com/play/u/2881505300/p/2/e/6/t/1/"
                        "314614686631.mp4?appKey=38829")},
        // The head pictures name the same video with "http://": the item's
        // own https one is taken.
        {"real answer, head list in http",
         ReadRealPage(QStringLiteral("taobao-itemdata-2024-1.json")),
         QStringLiteral("https://cloud.video.taobao.com/play/u/2881505300/p/2/e/6/t/1/"
                        "375508916509.mp4?appKey=38829")},
        {"real shop list, no video", ReadRealPage(QStringLiteral("taobao-shoplist-2024-1.json")),
         QString()},
        {"real check answer", ReadRealPage(QStringLiteral("mtop-fail-rgv587-1.json")), QString()},
        {"no videos at all", ItemAnswer(nullptr, nullptr), QString()},
        {"item list only",
         ItemAnswer(R"("https://cloud.video.taobao.com/play/u/1/p/2/e/6/t/1/7.mp4")", nullptr),
         QString::fromLatin1(kVideo)},
        {"head list only",
         ItemAnswer(nullptr, R"("https://cloud.video.taobao.com/play/u/1/p/2/e/6/t/1/7.mp4")"),
         QString::fromLatin1(kVideo)},
        {"scheme-less",
         ItemAnswer(R"("//cloud.video.taobao.com/play/u/1/p/2/e/6/t/1/7.mp4")", nullptr),
         QString::fromLatin1(kVideo)},
        {"http in both",
         ItemAnswer(R"("http://cloud.video.taobao.com/a.mp4")",
                    R"("http://cloud.video.taobao.com/a.mp4")"),
         QString()},
        {"http item, https head",
         ItemAnswer(R"("http://cloud.video.taobao.com/a.mp4")",
                    R"("https://cloud.video.taobao.com/a.mp4")"),
         QStringLiteral("https://cloud.video.taobao.com/a.mp4")},
        {"foreign host", ItemAnswer(R"("https://videos.example.com/a.mp4")", nullptr), QString()},
        {"site name inside a foreign host",
         ItemAnswer(R"("https://cloud.video.taobao.com.example.com/a.mp4")", nullptr), QString()},
        {"site name ending a foreign host", ItemAnswer(R"("https://nottaobao.com/a.mp4")", nullptr),
         QString()},
        {"site name as user of a foreign host",
         ItemAnswer(R"("https://cloud.video.taobao.com@example.com/a.mp4")", nullptr), QString()},
        {"this machine", ItemAnswer(R"("https://127.0.0.1/a.mp4")", nullptr), QString()},
        {"a local file", ItemAnswer(R"("file:///etc/passwd")", nullptr), QString()},
        {"script", ItemAnswer(R"x("javascript:alert(1)")x", nullptr), QString()},
        {"a number", ItemAnswer("7", nullptr), QString()},
        {"empty", ItemAnswer(R"("")", nullptr), QString()},
        {"not JSON", QByteArray("<html>videos url</html>"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadItemVideo(c.answer), c.expected) << c.what;
}

// A 1688 offer page names its main video in the main-picture component's
// "videoUrl", as the script data of 2024 and today's pages carry it.
TEST(MainVideo, TheOfferPageNamesItsVideoInItsScriptData)
{
    const QString initData =
        QString::fromUtf8(ReadRealPage(QStringLiteral("1688-offer-initdata-2024-1.json")));
    const struct
    {
        const char* what;
        QString page;
        QString expected;
    } cases[] = {
        {"real page of 2024",
         QStringLiteral("<html><script>window.__INIT_DATA=") + initData +
             QStringLiteral("</script></html>"),
         QStringLiteral("https://cloud.video.taobao.com/play/u/2926666289/p/2/e/6/t/1/"
                        "343279347174.mp4")},
        {"real page of today without a video",
         QString::fromUtf8(ReadRealPage(QStringLiteral("1688-offer-2025-1.html"))), QString()},
        {"unquoted key, apostrophes",
         QStringLiteral("window.context={video:{videoUrl:'%1'}}").arg(QLatin1String(kVideo)),
         QString::fromLatin1(kVideo)},
        {"an empty one before the video",
         QStringLiteral(R"({"videoUrl":"","video":{"videoUrl":"%1"}})").arg(QLatin1String(kVideo)),
         QString::fromLatin1(kVideo)},
        {"a foreign one before the video",
         QStringLiteral(R"({"videoUrl":"https://example.com/v.mp4","videoUrl":"%1"})")
             .arg(QLatin1String(kVideo)),
         QString::fromLatin1(kVideo)},
        {"http only", QStringLiteral(R"({"videoUrl":"http://cloud.video.taobao.com/a.mp4"})"),
         QString()},
        {"not a string", QStringLiteral(R"({"videoUrl":null})"), QString()},
        {"a key that only ends in it",
         QStringLiteral(R"({"mainvideoUrl":"%1"})").arg(QLatin1String(kVideo)), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferVideoAddress(c.page), c.expected) << c.what;
}

} // namespace
