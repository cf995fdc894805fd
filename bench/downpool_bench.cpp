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

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "download/downpool.h"
#include "download/downtask.h"
#include "bench/benchstats.h"
#include "net/netenvironment.h"
#include "settings/softdata.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

namespace
{

using Clock = BenchClock;

constexpr int kPictures = 600;
constexpr int kThreads = 15;
constexpr auto kLatency = std::chrono::milliseconds(40);
constexpr int kItems = 20;
constexpr int kPicturesPerItem = kPictures / kItems;

// Picture i: its bytes, answered after the latency, cacheable for a year as a
// picture server would say.
TestHttpServer::Handler Picture(std::shared_ptr<const std::string> body)
{
    return [body](const httplib::Request&, httplib::Response& response)
    {
        std::this_thread::sleep_for(kLatency);
        response.set_header("Cache-Control", "max-age=31536000");
        response.set_header("Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT");
        response.set_content_provider(
            body->size(), "image/jpeg",
            [body](size_t offset, size_t length, httplib::DataSink& sink)
            { return sink.write(body->data() + offset, std::min<size_t>(length, 1 << 20)); });
    };
}

std::vector<std::shared_ptr<const std::string>> PictureBodies()
{
    std::mt19937 random(1437);
    std::uniform_int_distribution<size_t> size(30u << 10, 300u << 10);
    std::vector<std::shared_ptr<const std::string>> bodies;
    for (int i = 0; i < kPictures; ++i)
    {
        auto body = std::make_shared<std::string>(size(random), '\0');
        for (size_t k = 0; k < body->size(); ++k)
            (*body)[k] = static_cast<char>(random());
        bodies.push_back(std::move(body));
    }
    return bodies;
}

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
    ST_DOWNTASK& task = *g_pDownTask;
    task.arrUrls.clear();
    task.arrNames.clear();
    task.arrHeaders.clear();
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
    std::thread pool = downPool.StartDownProc(settings, outcome);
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

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

int CountFiles(const QString& folder)
{
    int count = 0;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        count += info.isDir() ? CountFiles(info.filePath()) : info.suffix() == u"jpg";
    return count;
}

// The high-water mark of a running process's resident size, in KB; 0 once
// it has ended. (The rusage of wait4 would also count the memory of this
// process, which the child shares between fork and exec.)
long PeakKbOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Runs the program in a folder of its own with the proxy set; returns its
// peak resident size in KB and its wall time.
std::pair<long, double> RunProgram(const QString& folder, const QString& proxy,
                                   const QStringList& arguments)
{
    std::vector<std::string> strings{KESTROW_PROGRAM, "--headless"};
    for (const QString& argument : arguments)
        strings.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"http_proxy=" + proxy.toStdString(),
                                         "QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& s : environment)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string directory = folder.toStdString();

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        if (chdir(directory.c_str()) == 0)
            execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Until the exec the child is a copy of this process: wait for the
    // program's own image before sampling.
    while (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(child)) !=
           QString::fromUtf8(KESTROW_PROGRAM))
    {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return {0, 0};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    long peak = 0;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        peak = std::max(peak, PeakKbOf(child));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {peak, Seconds(Clock::now() - start)};
}

QString ItemPage(int item, const TestHttpServer& server)
{
    QString thumbnails;
    for (int k = 0; k < kPicturesPerItem; ++k)
        thumbnails += QStringLiteral("<li><img src=\"%1_60x60.jpg\"></li>")
                          .arg(server.Url(PicturePath(item * kPicturesPerItem + k)));
    return QStringLiteral("<html><script>c={descUrl:\"http://dsc.example/%1.js\"}</script>"
                          "<ul id=\"J_UlThumb\">%2</ul></html>")
        .arg(item)
        .arg(thumbnails);
}

QString ListingPage(int items)
{
    QString page = QStringLiteral("<html><script>var c={nickName:'%E5%BA%97',};</script>"
                                  "<ol><li>全部</li></ol><div>排序：</div>");
    for (int i = 0; i < items; ++i)
        page += QStringLiteral("<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id="
                               "%1\"><img src=\"http://img.example/%1.jpg\"></a><a "
                               "class=\"item-name\" href=\"x\">宝贝 %1</a><span "
                               "class=\"sale-num\">1</span></dl>\r\n")
                    .arg(i);
    return page + QStringLiteral("</html>");
}

void ServeGbk(TestHttpServer& server, const std::string& address, const QString& page)
{
    server.Route(address, TestHttpServer::Body(Std(WideToGbk(page)), "text/html; charset=GBK"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 3;
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[2]));

    TestHttpServer server;
    const auto bodies = PictureBodies();
    double megabytes = 0;
    for (int i = 0; i < kPictures; ++i)
    {
        server.Route(PicturePath(i), Picture(bodies[static_cast<size_t>(i)]));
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
        if (CountFiles(poolDir) != kPictures)
            std::fprintf(stderr, "the pool stored %d pictures\n", CountFiles(poolDir));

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
    ServeGbk(server, "http://shopbench.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage(kItems));
    ServeGbk(server, "http://emptybench.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage(0));
    for (int item = 0; item < kItems; ++item)
    {
        ServeGbk(server, "http://item.taobao.com/item.htm?id=" + std::to_string(item),
                 ItemPage(item, server));
        ServeGbk(server, "http://dsc.example/" + std::to_string(item) + ".js",
                 QStringLiteral("var desc='';"));
    }
    QTemporaryDir programDir;
    ST_SOFTDATA settings{};
    LoadSettings(settings, programDir.path() + QLatin1Char('/'));
    settings.downSet[kSiteTaobao].nThreads = kThreads;
    SaveSettings(settings, programDir.path() + QLatin1Char('/'));
    const QString saveDir = work.filePath(QStringLiteral("program"));
    const auto [idleKb, idleTime] =
        RunProgram(programDir.path(), proxy, {QStringLiteral("http://emptybench.taobao.com/")});
    const auto [peakKb, runTime] = RunProgram(
        programDir.path(), proxy,
        {QStringLiteral("--save"), saveDir, QStringLiteral("http://shopbench.taobao.com/")});
    std::printf("kestrow --headless, %d items x %d pictures: %d pictures stored in %.2f s\n"
                "  peak resident size %.1f MB, idle %.1f MB: %.1f MB above idle\n",
                kItems, kPicturesPerItem, CountFiles(saveDir), runTime, peakKb / 1024.0,
                idleKb / 1024.0, (peakKb - idleKb) / 1024.0);
    return 0;
}
