// SPDX-License-Identifier: GPL-3.0-or-later

// A shop of today listed and downloaded by kestrow-cli at each pace of the
// calls to the sites' hosts.
//
// The test server stands in for the shop over https: its page, the data
// service (h5api.m.taobao.com: the shop's first list call, its later pages
// of 24 items, each item's call and its description call, the token
// cookie given on the first call as the real service gives it) and the
// pictures (three main pictures an item on img.alicdn.com). Every answer
// comes at once: the time is the pace's alone. Each pace runs once, from a
// fresh folder, as
//
//   kestrow-cli --today --pace PACE --save DIR https://shop5.taobao.com/
//
// The table gives the wall time, the calls the data service and the shop's
// page received, and those calls per item (the pictures aside, which no
// pace holds).
//
//   pace_bench [--pace slow|normal|fast]... [--items N]
//
// Without --pace: fast, normal and slow, one after another. At the slow
// pace a shop of 55 items takes about a quarter of an hour.

#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "bench/benchchild.h"
#include "bench/benchshop.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/testserver.h"

namespace
{

constexpr int kItemsPerPage = 24;
constexpr int kPicturesPerItem = 3;
const QString kDataHost = QStringLiteral("h5api.m.taobao.com");
const std::string kShop = "https://shop5.taobao.com/";

struct Options
{
    std::vector<std::string> paces;
    int items = 55;
};

Options ParseOptions(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--pace" && valued)
            options.paces.emplace_back(argv[++i]);
        else if (option == "--items" && valued && std::atoi(argv[i + 1]) > 0)
            options.items = std::atoi(argv[++i]);
        else
            std::fprintf(stderr, "pace_bench: %s ignored\n", option.c_str());
    }
    if (options.paces.empty())
        options.paces = {"fast", "normal", "slow"};
    return options;
}

QString ItemAddress(int id)
{
    return QStringLiteral("https://item.taobao.com/item.htm?id=%1").arg(id);
}

// The items of list page number page, as the list calls give them.
QByteArray ItemsOfPage(int page, int items)
{
    QStringList entries;
    for (int id = (page - 1) * kItemsPerPage + 1; id <= std::min(page * kItemsPerPage, items); ++id)
        entries.append(QStringLiteral(R"({"itemId":%1,"title":"宝贝%1","itemUrl":"%2"})")
                           .arg(id)
                           .arg(ItemAddress(id)));
    return entries.join(u',').toUtf8();
}

// The shop of items items, its data service and its pictures.
void ServeShop(HttpsShops& https, DataServiceStandIn& service, int items)
{
    https.Server().Route(kShop + "?search=y&viewType=grid&pageNum=1",
                         TestHttpServer::Body("<html><meta name=\"microscope-data\" "
                                              "content=\"shopId=5;userid=55;\"></html>",
                                              "text/html; charset=utf-8"));
    const QString first = QStringLiteral("mtop.taobao.shop.simple.fetch");
    const QString next = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
    const QString version = QStringLiteral("1.0");
    service.Serve(first, version,
                  [=](const QJsonObject&)
                  {
                      return DataServiceStandIn::Success(
                          first, version,
                          QStringLiteral(R"({"signInfoDTO":{"shopName":"五号店"},)"
                                         R"("itemInfoDTO":{"totalCnt":%1,"data":[)")
                                  .arg(items)
                                  .toUtf8() +
                              ItemsOfPage(1, items) + "]}}");
                  });
    service.Serve(next, version,
                  [=](const QJsonObject& data)
                  {
                      return DataServiceStandIn::Success(
                          next, version,
                          QStringLiteral(R"({"totalCnt":%1,"data":[)").arg(items).toUtf8() +
                              ItemsOfPage(data.value(u"page").toInt(), items) + "]}");
                  });
    const QString itemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
    service.Serve(itemCall, version,
                  [=](const QJsonObject& data)
                  {
                      const QString id = data.value(u"id").toString();
                      QStringList images;
                      for (int k = 1; k <= kPicturesPerItem; ++k)
                          images.append(
                              QStringLiteral(R"("//img.alicdn.com/bao/%1_%2.jpg")").arg(id).arg(k));
                      return DataServiceStandIn::Success(itemCall, version,
                                                         (QStringLiteral(R"({"item":{"images":[)") +
                                                          images.join(u',') + QStringLiteral("]}}"))
                                                             .toUtf8());
                  });
    const QString descriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
    service.Serve(
        descriptionCall, QStringLiteral("7.0"),
        [=](const QJsonObject&)
        { return DataServiceStandIn::Success(descriptionCall, QStringLiteral("7.0"), "{}"); });
    for (int id = 1; id <= items; ++id)
    {
        for (int k = 1; k <= kPicturesPerItem; ++k)
        {
            const std::string address = "https://img.alicdn.com/bao/" + std::to_string(id) + "_" +
                                        std::to_string(k) + ".jpg";
            https.Server().Route(address, TestHttpServer::Body(address, "image/jpeg"));
        }
    }
}

struct PaceRun
{
    std::string pace;
    bool ok = false;
    double seconds = 0;
    int dataCalls = 0;
    int pageCalls = 0;
    int pictures = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(argc, argv);
    QTemporaryDir work;
    HttpsShops https(work.path(), {kDataHost});
    if (!https.Error().isEmpty())
    {
        std::fprintf(stderr, "pace_bench: %s\n", qPrintable(https.Error()));
        return 1;
    }
    DataServiceStandIn service(https.Server(), kDataHost);
    ServeShop(https, service, options.items);
    const std::vector<std::string> environment{
        "https_proxy=" + https.Tunnel().Url().toStdString(),
        "CURL_CA_BUNDLE=" + qEnvironmentVariable("CURL_CA_BUNDLE").toStdString(),
        "HOME=" + work.path().toStdString(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};

    std::printf("A shop of today of %d items (%d a list page, %d pictures an item), every answer "
                "at once, at each pace\n",
                options.items, kItemsPerPage, kPicturesPerItem);
    std::vector<PaceRun> runs;
    for (const std::string& pace : options.paces)
    {
        QTemporaryDir folder(work.path() + QStringLiteral("/run-XXXXXX"));
        const QString current = folder.path() + QLatin1Char('/');
        WriteDownloadThreads(current, 15);
        const QString pictures = current + QStringLiteral("pictures");
        const int dataBefore = service.Calls();
        const int pagesBefore =
            https.Server().Requests(kShop + "?search=y&viewType=grid&pageNum=1");
        std::printf("  %s ...", pace.c_str());
        std::fflush(stdout);
        const QString output = current + QStringLiteral("output.log");
        const ChildRun child = RunChild(
            KESTROW_CLI, {"--today", "--pace", pace, "--save", pictures.toStdString(), kShop},
            environment, folder.path().toStdString(), output.toStdString());
        PaceRun run;
        run.pace = pace;
        run.seconds = child.seconds;
        run.dataCalls = service.Calls() - dataBefore;
        run.pageCalls =
            https.Server().Requests(kShop + "?search=y&viewType=grid&pageNum=1") - pagesBefore;
        run.pictures = StoredPictures(pictures).count;
        run.ok = child.started && child.exitCode == 0 &&
                 run.pictures == options.items * kPicturesPerItem;
        std::printf(" %.1f s%s\n", run.seconds, run.ok ? "" : " (failed)");
        if (!run.ok)
        {
            QFile log(output);
            if (log.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "%s\n", log.readAll().right(800).constData());
        }
        runs.push_back(run);
    }
    std::printf("\n| pace | s | data calls | page calls | calls per item | pictures |\n"
                "|---|---:|---:|---:|---:|---:|\n");
    bool ok = true;
    for (const PaceRun& run : runs)
    {
        std::printf("| %s | %.1f%s | %d | %d | %.2f | %d |\n", run.pace.c_str(), run.seconds,
                    run.ok ? "" : " !", run.dataCalls, run.pageCalls,
                    (run.dataCalls + run.pageCalls) / double(options.items), run.pictures);
        ok = ok && run.ok;
    }
    std::printf("\ncalls per item: the data service's calls and the shop page's, over the items; "
                "\"!\": the run failed (see above)\n");
    return ok ? 0 : 1;
}
