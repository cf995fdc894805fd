// SPDX-License-Identifier: GPL-3.0-or-later

// The download pool against aria2c and the curl command line tool, fetching
// the same pictures from the same local server in the same run, and the peak
// resident size of the whole program while it downloads a shop.
//
//   1. 600 pictures of 30 KB to 300 KB, each answered after 40 ms (a stand-in
//      for the latency of a picture server far away), 15 at a time, with a
//      cold response cache: the pool, aria2c -j15, and curl --parallel
//      --parallel-max 15 (median wall times, ratio to the faster tool).
//   2. kestrow --headless downloading a shop of 20 items with 30 of those
//      pictures each, 15 threads: its peak resident size against its size
//      when it lists an empty shop (the program idle).
//
//   downpool_bench [--rounds N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "download/downpool.h"
#include "download/itemtask.h"
#include "bench/benchchild.h"
#include "bench/benchshop.h"
#include "bench/benchstats.h"
#include "net/netenvironment.h"
#include "tests/support/testserver.h"

namespace
{

using Clock = BenchClock;

constexpr int kPictures = 600;
constexpr int kThreads = 15;
constexpr auto kLatency = std::chrono::milliseconds(40);
constexpr int kItems = 20;
constexpr int kPicturesPerItem = kPictures / kItems;

std::string PicturePath(int i)
{
    return "/pic/" + std::to_string(i) + ".jpg";
}

// Every round asks for new addresses, so no client finds an answer of an
// earlier round in a cache.
QString PictureUrl(const TestHttpServer& server, int i, int round)
{
    return server.Url(PicturePath(i)) + QStringLiteral("?r=%1").arg(round);
}

double RunPool(const TestHttpServer& server, const QString& folder, int round)
{
    QTemporaryDir appDir; // a cold response cache
    InitNetwork(appDir.path() + QLatin1Char('/'));
    ST_ITEMTASK task;
    task.strFolder = folder + QLatin1Char('/');
    task.strSaveRoot = task.strFolder;
    for (int i = 0; i < kPictures; ++i)
    {
        task.arrUrls.append(PictureUrl(server, i, round));
        task.arrNames.append(QStringLiteral("%1.jpg").arg(i));
    }
    const ST_POOLSETTINGS settings{kThreads, 20, 0, 0};
    CDownPool downPool;
    const auto start = Clock::now();
    ST_POOLOUTCOME outcome;
    std::thread pool = downPool.StartDownProc(task, settings, outcome);
    pool.join();
    return Seconds(Clock::now() - start);
}

double RunTool(const QString& program, const QStringList& arguments)
{
    const auto start = Clock::now();
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     tool.readAllStandardError().constData());
    return Seconds(Clock::now() - start);
}

// Runs the program in a folder of its own with the proxy set; returns its
// peak resident size in KB and its wall time.
std::pair<long, double> RunProgram(const QString& folder, const QString& proxy,
                                   const QStringList& arguments)
{
    std::vector<std::string> strings{"--headless"};
    for (const QString& argument : arguments)
        strings.push_back(argument.toStdString());
    const ChildRun run =
        RunChild(KESTROW_PROGRAM, strings,
                 {"http_proxy=" + proxy.toStdString(), "QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8"},
                 folder.toStdString());
    return {run.peakKb, run.seconds};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 3;
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[2]));

    TestHttpServer server;
    const auto bodies = PictureBodies(kPictures, 1437);
    double megabytes = 0;
    for (int i = 0; i < kPictures; ++i)
    {
        server.Route(PicturePath(i),
                     Delayed(PictureAnswer(bodies[static_cast<size_t>(i)]), kLatency));
        megabytes += bodies[static_cast<size_t>(i)]->size() / double(1 << 20);
    }

    // 1. The pool against the two tools, taking turns.
    QTemporaryDir work;
    std::vector<double> poolTimes;
    std::vector<double> ariaTimes;
    std::vector<double> curlTimes;
    for (int round = 0; round < rounds; ++round)
    {
        const QString poolDir = work.filePath(QStringLiteral("pool%1").arg(round));
        QDir().mkpath(poolDir);
        poolTimes.push_back(RunPool(server, poolDir, round * 3));
        if (const int stored = StoredPictures(poolDir).count; stored != kPictures)
            std::fprintf(stderr, "the pool stored %d pictures\n", stored);

        const QString ariaDir = work.filePath(QStringLiteral("aria%1").arg(round));
        QString ariaList;
        for (int i = 0; i < kPictures; ++i)
            ariaList += QStringLiteral("%1\n  out=%2.jpg\n")
                            .arg(PictureUrl(server, i, round * 3 + 1))
                            .arg(i);
        const QString ariaInput = work.filePath(QStringLiteral("aria%1.txt").arg(round));
        WriteText(ariaInput, ariaList);
        ariaTimes.push_back(
            RunTool(QStringLiteral("aria2c"),
                    {QStringLiteral("-j15"), QStringLiteral("-q"), QStringLiteral("-d"), ariaDir,
                     QStringLiteral("-i"), ariaInput}));

        const QString curlDir = work.filePath(QStringLiteral("curl%1").arg(round));
        QDir().mkpath(curlDir);
        QString curlConfig;
        for (int i = 0; i < kPictures; ++i)
            curlConfig += QStringLiteral("url = \"%1\"\noutput = \"%2/%3.jpg\"\n")
                              .arg(PictureUrl(server, i, round * 3 + 2), curlDir)
                              .arg(i);
        const QString curlInput = work.filePath(QStringLiteral("curl%1.cfg").arg(round));
        WriteText(curlInput, curlConfig);
        curlTimes.push_back(
            RunTool(QStringLiteral("curl"),
                    {QStringLiteral("--parallel"), QStringLiteral("--parallel-max"),
                     QStringLiteral("15"), QStringLiteral("-s"), QStringLiteral("-K"), curlInput}));
    }
    const double pool = Median(poolTimes);
    const double aria = Median(ariaTimes);
    const double curl = Median(curlTimes);
    const double faster = std::min(aria, curl);
    std::printf("%d pictures (%.1f MB), 40 ms latency, 15 at a time (medians of %d):\n"
                "  pool %.2f s (%.1f MB/s), aria2c %.2f s, curl %.2f s\n"
                "  pool time / faster tool's time: %.3f (below 1: the pool is faster)\n",
                kPictures, megabytes, rounds, pool, megabytes / pool, aria, curl, pool / faster);

    // 2. The whole program downloading a shop.
    const QString proxy = server.Url("");
    server.Route(ListingAddress("http://shopbench.taobao.com/"),
                 GbkPage(BenchListingPage(0, kItems)));
    server.Route(ListingAddress("http://emptybench.taobao.com/"), GbkPage(BenchListingPage(0, 0)));
    for (int item = 0; item < kItems; ++item)
    {
        QStringList mainPictures;
        for (int k = 0; k < kPicturesPerItem; ++k)
            mainPictures.append(server.Url(PicturePath(item * kPicturesPerItem + k)));
        server.Route(ItemAddress(item), GbkPage(BenchItemPage(item, mainPictures)));
        server.Route(DescriptionAddress(item), GbkPage(BenchDescription({})));
    }
    QTemporaryDir programDir;
    WriteDownloadThreads(programDir.path() + QLatin1Char('/'), kThreads);
    const QString saveDir = work.filePath(QStringLiteral("program"));
    const auto [idleKb, idleTime] =
        RunProgram(programDir.path(), proxy, {QStringLiteral("http://emptybench.taobao.com/")});
    const auto [peakKb, runTime] = RunProgram(
        programDir.path(), proxy,
        {QStringLiteral("--save"), saveDir, QStringLiteral("http://shopbench.taobao.com/")});
    std::printf("kestrow --headless, %d items x %d pictures: %d pictures stored in %.2f s\n"
                "  peak resident size %.1f MB, idle %.1f MB: %.1f MB above idle\n",
                kItems, kPicturesPerItem, StoredPictures(saveDir).count, runTime, peakKb / 1024.0,
                idleKb / 1024.0, (peakKb - idleKb) / 1024.0);
    return 0;
}
