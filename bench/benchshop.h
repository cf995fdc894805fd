// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QString>
#include <QStringList>

#include "settings/softdata.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

// A Taobao shop served by the test server, in the forms the program reads by
// default (all "http://", pages in GBK), for the benchmarks that run the
// whole program.

// Picture bodies of 30 KB to 300 KB of pseudo-random bytes, the same for
// the same seed; a longer list begins with the bodies of a shorter one.
inline std::vector<std::shared_ptr<const std::string>> PictureBodies(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(30u << 10, 300u << 10);
    std::vector<std::shared_ptr<const std::string>> bodies;
    for (int i = 0; i < count; ++i)
    {
        auto body = std::make_shared<std::string>(size(random), '\0');
        for (size_t k = 0; k < body->size(); ++k)
            (*body)[k] = static_cast<char>(random());
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// A picture as a picture server answers it: cacheable for a year, sent
// straight from the shared body.
inline TestHttpServer::Handler PictureAnswer(std::shared_ptr<const std::string> body)
{
    return [body](const httplib::Request&, httplib::Response& response)
    {
        response.set_header("Cache-Control", "max-age=31536000");
        response.set_header("Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT");
        response.set_content_provider(
            body->size(), "image/jpeg",
            [body](size_t offset, size_t length, httplib::DataSink& sink)
            { return sink.write(body->data() + offset, std::min<size_t>(length, 1 << 20)); });
    };
}

// The answer of handler, begun after delay (a stand-in for the latency of a
// server far away).
inline TestHttpServer::Handler Delayed(TestHttpServer::Handler handler,
                                       std::chrono::milliseconds delay)
{
    return [handler = std::move(handler), delay](const httplib::Request& request,
                                                 httplib::Response& response)
    {
        std::this_thread::sleep_for(delay);
        handler(request, response);
    };
}

// A page in GBK, the way the shops send theirs.
inline TestHttpServer::Handler GbkPage(const QString& page)
{
    return TestHttpServer::Body(Std(WideToGbk(page)), "text/html; charset=GBK");
}

// The listing page of a shop that holds items firstId .. firstId + count - 1
// (titled "宝贝 ID", at "http://item.taobao.com/item.htm?id=ID"), all on
// this one page: it has no next-page link.
inline QString BenchListingPage(int firstId, int count)
{
    QString page = QStringLiteral("<html><script>var c={nickName:'%E5%BA%97',};</script>"
                                  "<ol><li>全部</li></ol><div>排序：</div>");
    for (int id = firstId; id < firstId + count; ++id)
        page += QStringLiteral("<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id="
                               "%1\"><img src=\"http://img.example/%1.jpg\"></a><a "
                               "class=\"item-name\" href=\"x\">宝贝 %1</a><span "
                               "class=\"sale-num\">1</span></dl>\r\n")
                    .arg(id);
    return page + QStringLiteral("</html>");
}

// The address the program reads the first listing page of a shop from.
inline std::string ListingAddress(const std::string& shop)
{
    return shop + "?search=y&viewType=grid&pageNum=1";
}

inline std::string ItemAddress(int id)
{
    return "http://item.taobao.com/item.htm?id=" + std::to_string(id);
}

inline std::string DescriptionAddress(int id)
{
    return "http://dsc.example/" + std::to_string(id) + ".js";
}

// An item page naming its description document and, in the thumbnail
// block, its main pictures (as the thumbnails of them the page shows).
inline QString BenchItemPage(int id, const QStringList& mainPictures)
{
    QString thumbnails;
    for (const QString& picture : mainPictures)
        thumbnails += QStringLiteral("<li><img src=\"%1_60x60.jpg\"></li>").arg(picture);
    return QStringLiteral("<html><script>c={descUrl:\"%1\"}</script>"
                          "<ul id=\"J_UlThumb\">%2</ul></html>")
        .arg(QString::fromStdString(DescriptionAddress(id)), thumbnails);
}

// A description document: a script string of the markup that shows the
// pictures.
inline QString BenchDescription(const QStringList& pictures)
{
    QString markup;
    for (const QString& picture : pictures)
        markup += QStringLiteral("<img src=\"%1\">").arg(picture);
    return QStringLiteral("var desc='<p>%1</p>';").arg(markup);
}

// Writes the soft.dat of a program folder (path ends with "/") with this
// many download threads for Taobao shops.
inline void WriteDownloadThreads(const QString& programFolder, int threads)
{
    ST_SOFTDATA settings{};
    LoadSettings(settings, programFolder);
    settings.downSet[kSiteTaobao].nThreads = static_cast<std::uint16_t>(threads);
    SaveSettings(settings, programFolder);
}
