// SPDX-License-Identifier: GPL-3.0-or-later

// The HTTP client against the curl command line tool on the same local
// server in the same run:
//   1. one 64 MB body into a file (ratio of medians, ours / curl);
//   2. peak resident size of a process that fetches that body;
//   3. 500 bodies of 50 KB by 15 threads, each with its own client, against
//      curl --parallel --parallel-max 15 (throughput ratio).
//
//   http_bench [--rounds N]
// A child mode, http_bench --fetch URL FILE, fetches one body and prints its
// peak resident size in KB.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/benchstats.h"
#include "net/netenvironment.h"
#include "net/urlsource.h"
#include "tests/support/testserver.h"

namespace
{

using Clock = BenchClock;

// The report texts spell these values out ("64 MB", "500 x 50 KB, 15 at a time"), and curl gets
// its 15 as a literal too, so a change here has to be made there as well.
constexpr size_t kBigBody = 64u << 20;
constexpr int kSmallCount = 500;
constexpr size_t kSmallBody = 50u << 10;
constexpr int kThreads = 15;

// Both lambdas hold the shared pointer, so the body lives as long as a route or a running answer
// needs it, and requests share one copy. Each call writes at most 1 MB; the server calls again
// with a higher offset until the whole size is sent. A failed write returns false and ends the
// transfer.
TestHttpServer::Handler Shared(std::shared_ptr<const std::string> body)
{
    return [body](const httplib::Request&, httplib::Response& response)
    {
        response.set_content_provider(
            body->size(), "image/jpeg",
            [body](size_t offset, size_t length, httplib::DataSink& sink)
            { return sink.write(body->data() + offset, std::min<size_t>(length, 1 << 20)); });
    };
}

// The bytes depend only on position and seed, so each run serves the same bodies. With seed 1 the
// first three are 7 >> 3 = 0, 138 >> 3 = 17 and 269 >> 3 = 33.
std::shared_ptr<const std::string> Pattern(size_t size, int seed)
{
    auto body = std::make_shared<std::string>(size, '\0');
    for (size_t i = 0; i < size; ++i)
        (*body)[i] = static_cast<char>((i * 131 + static_cast<size_t>(seed) * 7) >> 3);
    return body;
}

// Each call makes a client of its own, so the threads of the third part share no client object.
bool FetchInto(const QString& url, const QString& file)
{
    ST_HTTPREQUEST request(url, file, 20000);
    request.byRetryDelay = 0;
    CUrlSource source;
    return source.Fetch(request, 0);
}

// The clock starts before the process does, so curl's own start-up is part of its time, while our
// client runs inside this process. A failure is only reported on stderr; its time is still
// returned and counted.
double TimeCurl(const QStringList& arguments)
{
    const auto start = Clock::now();
    QProcess curl;
    curl.start(QStringLiteral("curl"), arguments);
    curl.waitForFinished(-1);
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
    return Seconds(Clock::now() - start);
}

// Peak resident size of this process, from the kernel's high-water mark.
long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        // The label has six characters: "VmHWM:   12345 kB" becomes "12345 kB" after the cut and
        // the trim, and the first word is the number.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// A child process fetches one body (or nothing, for "idle") and reports its peak.
long ChildPeakKb(const char* self, const QString& url, const QString& file)
{
    // The high-water mark covers a process's whole life, and this process holds the bodies it
    // serves, so the fetch is measured in a fresh process.
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--fetch"), url, file});
    child.waitForFinished(-1);
    return child.exitCode() == 0 ? child.readAllStandardOutput().trimmed().toLong() : -1;
}

// The idle child does the same network setup and skips only the fetch, so the difference between
// the two peaks is what fetching costs. Standard output carries just the number, which the parent
// parses; a failed fetch exits with 1 instead.
int FetchChild(const char* url, const char* file)
{
    QTemporaryDir appDir;
    InitNetwork(appDir.path() + QLatin1Char('/'));
    const bool idle = QString::fromUtf8(url) == QStringLiteral("idle");
    if (!idle && !FetchInto(QString::fromUtf8(url), QString::fromUtf8(file)))
        return 1;
    std::printf("%ld\n", PeakKb());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Handled before the server and its bodies are made, so that a child's peak includes none of
    // them.
    if (argc == 4 && std::string(argv[1]) == "--fetch")
        return FetchChild(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    int rounds = 7;
    // atoi gives 0 for text that is no number; at least one round is kept so that the medians have
    // a value.
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[2]));

    QTemporaryDir work;
    InitNetwork(work.path() + QLatin1Char('/'));
    TestHttpServer server;
    server.Route("/big.jpg", Shared(Pattern(kBigBody, 1)));
    for (int i = 0; i < kSmallCount; ++i)
        server.Route("/p/" + std::to_string(i) + ".jpg", Shared(Pattern(kSmallBody, i)));
    const QString bigUrl = server.Url("/big.jpg");
    const QString ours = work.filePath(QStringLiteral("ours.jpg"));
    const QString theirs = work.filePath(QStringLiteral("curl.jpg"));

    // 1. One big body, the two clients taking turns.
    std::vector<double> ourTimes;
    std::vector<double> curlTimes;
    for (int r = 0; r < rounds; ++r)
    {
        // Old files are removed outside the timed span, so both clients create their file anew in
        // every round.
        QFile::remove(ours);
        QFile::remove(theirs);
        const auto start = Clock::now();
        if (!FetchInto(bigUrl, ours))
            std::fprintf(stderr, "our fetch failed\n");
        ourTimes.push_back(Seconds(Clock::now() - start));
        curlTimes.push_back(TimeCurl({QStringLiteral("-s"), QStringLiteral("-o"), theirs, bigUrl}));
    }
    const double ourBig = Median(ourTimes);
    const double curlBig = Median(curlTimes);
    // This ratio compares times, so above 1 means that curl was faster; the ratio of the third
    // part compares rates and reads the other way round.
    std::printf("64 MB into a file: ours %.1f ms, curl %.1f ms (medians of %d), ratio %.3f\n",
                ourBig * 1000, curlBig * 1000, rounds, ourBig / curlBig);

    // 2. Peak resident size of a process that fetches the big body.
    QFile::remove(ours);
    const long idleKb = ChildPeakKb(argv[0], QStringLiteral("idle"), QString());
    const long peakKb = ChildPeakKb(argv[0], bigUrl, ours);
    std::printf("peak resident size: idle %.1f MB, fetching 64 MB into a file %.1f MB (%.1f MB "
                "above idle)\n",
                idleKb / 1024.0, peakKb / 1024.0, (peakKb - idleKb) / 1024.0);

    // 3. Many small bodies, 15 at a time.
    const QString smallDir = work.filePath(QStringLiteral("small"));
    QString config;
    // The two-string arg fills %1 and %2 in one step, then the second arg puts the number into %3.
    // Each body becomes one url line followed by its output line.
    for (int i = 0; i < kSmallCount; ++i)
        config += QStringLiteral("url = \"%1\"\noutput = \"%2/c%3.jpg\"\n")
                      .arg(server.Url("/p/" + std::to_string(i) + ".jpg"), smallDir)
                      .arg(i);
    const QString configPath = work.filePath(QStringLiteral("curl.cfg"));
    {
        // The block closes the file, and so flushes it, before curl reads it.
        QFile file(configPath);
        file.open(QIODevice::WriteOnly);
        file.write(config.toUtf8());
    }
    std::vector<double> ourRates;
    std::vector<double> curlRates;
    // 500 bodies of 51200 bytes are about 24.4 MB.
    const double totalMb = kSmallCount * double(kSmallBody) / (1 << 20);
    for (int r = 0; r < rounds; ++r)
    {
        // Both clients write into this folder, emptied once per round; the prefixes "o" and "c"
        // keep their files apart.
        QDir(smallDir).removeRecursively();
        QDir().mkpath(smallDir);
        std::atomic<int> next{0};
        std::atomic<int> failed{0};
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&]
                {
                    // next++ hands each index to exactly one thread, so a quick thread simply
                    // takes more bodies. Every thread stops at its first index of 500 or more,
                    // which leaves next at 515.
                    for (int i = next++; i < kSmallCount; i = next++)
                    {
                        if (!FetchInto(server.Url("/p/" + std::to_string(i) + ".jpg"),
                                       smallDir + QStringLiteral("/o%1.jpg").arg(i)))
                            ++failed;
                    }
                });
        // The lambdas use this round's variables by reference, so all threads must end before the
        // scope does; the rate also counts only finished work.
        for (std::thread& thread : threads)
            thread.join();
        ourRates.push_back(totalMb / Seconds(Clock::now() - start));
        if (failed)
            std::fprintf(stderr, "%d fetches failed\n", failed.load());
        curlRates.push_back(totalMb /
                            TimeCurl({QStringLiteral("--parallel"),
                                      QStringLiteral("--parallel-max"), QStringLiteral("15"),
                                      QStringLiteral("-s"), QStringLiteral("-K"), configPath}));
    }
    const double ourRate = Median(ourRates);
    const double curlRate = Median(curlRates);
    std::printf(
        "500 x 50 KB, 15 at a time: ours %.1f MB/s, curl %.1f MB/s (medians of %d), ratio %.3f\n",
        ourRate, curlRate, rounds, ourRate / curlRate);
    return 0;
}
