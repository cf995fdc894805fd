// SPDX-License-Identifier: GPL-3.0-or-later

// A nightly batch: 10 shops of 20 items each, of which one item a shop is
// new since the last run, run by kestrow-cli three ways from the same
// folders the last run left:
//
//   plain      kestrow-cli --save DIR --batch shops.txt
//   skip-done  the same with "不下载以前下载过的图片" set in soft.dat
//   new-only   kestrow-cli --save DIR --new-only --batch shops.txt
//
// The test server stands in for the shops (in the forms the program reads
// by default, through http_proxy): each item has two main pictures and a
// description picture, and every item page, description and picture comes
// after a delay, a stand-in for a server far away. The calls' pace and the
// pause between shops are set to nothing in kestrow.ini: the time is the
// work's. Each second run starts from a copy of the last run's program and
// save folders, its cache too (which keeps the pictures, so a plain run
// stores them again from there). The table gives the wall time and the
// requests the server saw, those for item pages and descriptions and those
// for pictures apart.
//
//   batch_bench [--shops N] [--items N] [--delay MS]

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/benchchild.h"
#include "bench/benchshop.h"
#include "settings/programoptions.h"
#include "settings/softdata.h"
#include "tests/support/testserver.h"

namespace
{

struct Options
{
    int shops = 10;
    int items = 20;
    int delayMs = 20;
};

Options ParseOptions(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const int value = i + 1 < argc ? std::atoi(argv[i + 1]) : -1;
        int* target = nullptr;
        if (option == "--shops" && value > 0)
            target = &options.shops;
        else if (option == "--items" && value > 1)
            target = &options.items;
        else if (option == "--delay" && value >= 0)
            target = &options.delayMs;
        if (target == nullptr)
        {
            std::fprintf(stderr, "batch_bench: %s ignored\n", option.c_str());
            continue;
        }
        *target = value;
        ++i;
    }
    return options;
}

std::string ShopAddress(int shop)
{
    return "http://shop" + std::to_string(shop) + ".taobao.com/";
}

std::string PictureAddress(int id, const char* kind)
{
    return "http://img.example/" + std::to_string(id) + kind + ".jpg";
}

// Shop n holds the items n*1000+1 .. n*1000+count; its listing names the
// last listed ones of them, the newest first.
class BatchShops
{
public:
    BatchShops(TestHttpServer& server, const Options& options)
        : m_server(server), m_options(options), m_bodies(PictureBodies(3, 7)),
          m_delay(options.delayMs)
    {
        for (int shop = 1; shop <= options.shops; ++shop)
        {
            for (int k = 1; k <= options.items; ++k)
                ServeItem(shop * 1000 + k);
        }
    }

    // Every shop lists its first listed items.
    void List(int listed)
    {
        for (int shop = 1; shop <= m_options.shops; ++shop)
            m_server.Route(ListingAddress(ShopAddress(shop)),
                           GbkPage(BenchListingPage(shop * 1000 + 1, listed)));
    }

    int ItemRequests() const { return Requests(m_pages); }
    int PictureRequests() const { return Requests(m_pictures); }

private:
    void ServeItem(int id)
    {
        const QString main1 = QString::fromStdString(PictureAddress(id, "a"));
        const QString main2 = QString::fromStdString(PictureAddress(id, "b"));
        m_server.Route(ItemAddress(id),
                       Delayed(GbkPage(BenchItemPage(id, {main1, main2})), m_delay));
        m_server.Route(
            DescriptionAddress(id),
            Delayed(GbkPage(BenchDescription({QString::fromStdString(PictureAddress(id, "d"))})),
                    m_delay));
        m_pages.push_back(ItemAddress(id));
        m_pages.push_back(DescriptionAddress(id));
        std::size_t k = 0;
        for (const char* kind : {"a", "b", "d"})
        {
            m_server.Route(PictureAddress(id, kind),
                           Delayed(PictureAnswer(m_bodies[k++]), m_delay));
            m_pictures.push_back(PictureAddress(id, kind));
        }
    }

    int Requests(const std::vector<std::string>& addresses) const
    {
        int requests = 0;
        for (const std::string& address : addresses)
            requests += m_server.Requests(address);
        return requests;
    }

    TestHttpServer& m_server;
    const Options m_options;
    const std::vector<std::shared_ptr<const std::string>> m_bodies;
    const std::chrono::milliseconds m_delay;
    std::vector<std::string> m_pages;
    std::vector<std::string> m_pictures;
};

struct BatchRun
{
    std::string name;
    bool ok = false;
    double seconds = 0;
    int itemRequests = 0;
    int pictureRequests = 0;
    int requests = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(argc, argv);
    QTemporaryDir work;
    TestHttpServer server;
    BatchShops shops(server, options);
    const std::vector<std::string> environment{"http_proxy=" + server.Url("").toStdString(),
                                               "HOME=" + work.path().toStdString(),
                                               "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};

    // The last run: every item but the newest of each shop.
    const QString last = work.path() + QStringLiteral("/last/");
    QDir().mkpath(last);
    WriteDownloadThreads(last, 5);
    ST_PROGRAMOPTIONS programOptions;
    programOptions.nDataGapMs = 0;
    programOptions.nDataJitterMs = 0;
    programOptions.nBatchPauseMs = 0;
    programOptions.nBatchJitterMs = 0;
    SaveProgramOptions(programOptions, last);
    QFile list(last + QStringLiteral("shops.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (int shop = 1; shop <= options.shops; ++shop)
        list.write((ShopAddress(shop) + "\n").c_str());
    list.close();
    const auto runBatch = [&](const QString& folder, std::vector<std::string> extra)
    {
        std::vector<std::string> arguments{"--home", folder.toStdString(), "--save",
                                           (folder + QStringLiteral("pictures")).toStdString()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.insert(arguments.end(),
                         {"--batch", (folder + QStringLiteral("shops.txt")).toStdString()});
        return RunChild(KESTROW_CLI, arguments, environment, folder.toStdString(),
                        (folder + QStringLiteral("output.log")).toStdString());
    };
    shops.List(options.items - 1);
    std::printf("A batch of %d shops of %d items (3 pictures an item, answers after %d ms), one "
                "item a shop new since the last run\n",
                options.shops, options.items, options.delayMs);
    const ChildRun first = runBatch(last, {});
    if (!first.started || first.exitCode != 0)
    {
        std::fprintf(stderr, "batch_bench: the last run failed (status %d)\n", first.exitCode);
        return 1;
    }
    std::printf("  the last run: %.1f s\n", first.seconds);

    shops.List(options.items);
    std::vector<BatchRun> runs;
    for (const char* name : {"plain", "skip-done", "new-only"})
    {
        const QString folder = work.path() + QStringLiteral("/") + QString::fromUtf8(name) + u'/';
        std::filesystem::copy(last.toStdString(), folder.toStdString(),
                              std::filesystem::copy_options::recursive);
        if (std::string(name) == "skip-done")
        {
            ST_SOFTDATA settings{};
            LoadSettings(settings, folder);
            settings.saveSet[kSiteTaobao].wFlags |= SAVE_SKIPDONE;
            SaveSettings(settings, folder);
        }
        const int itemsBefore = shops.ItemRequests();
        const int picturesBefore = shops.PictureRequests();
        const int requestsBefore = server.Requests();
        const ChildRun child = runBatch(folder, std::string(name) == "new-only"
                                                    ? std::vector<std::string>{"--new-only"}
                                                    : std::vector<std::string>{});
        BatchRun run;
        run.name = name;
        run.seconds = child.seconds;
        run.itemRequests = shops.ItemRequests() - itemsBefore;
        run.pictureRequests = shops.PictureRequests() - picturesBefore;
        run.requests = server.Requests() - requestsBefore;
        run.ok = child.started && child.exitCode == 0 &&
                 StoredPictures(folder + QStringLiteral("pictures")).count ==
                     options.shops * options.items * 3;
        std::printf("  %s: %.1f s%s\n", name, run.seconds, run.ok ? "" : " (failed)");
        runs.push_back(run);
    }
    std::printf("\n| second run | s | requests | item pages and descriptions | pictures |\n"
                "|---|---:|---:|---:|---:|\n");
    bool ok = true;
    for (const BatchRun& run : runs)
    {
        std::printf("| %s | %.1f%s | %d | %d | %d |\n", run.name.c_str(), run.seconds,
                    run.ok ? "" : " !", run.requests, run.itemRequests, run.pictureRequests);
        ok = ok && run.ok;
    }
    std::printf("\nrequests: every request the server saw, the listings included; \"!\": the run "
                "failed\n");
    return ok ? 0 : 1;
}
