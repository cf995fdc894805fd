// SPDX-License-Identifier: GPL-3.0-or-later

// A whole shop downloaded as a user does it, against two downloaders given
// every address the program fetches for it.
//
// The test server hosts a Taobao shop of ITEMS items with PICTURES
// description pictures each (30 KB to 300 KB, the same bytes every run) and
// answers every request (listing page, item pages, description documents,
// pictures) after a fixed delay, a stand-in for the latency of servers far
// away. Every client reaches the shop's "http://" addresses through the
// server as its proxy (http_proxy), from a fresh empty folder (a cold
// response cache), with 15 transfers at a time:
//
//   kestrow-cli --headless --save DIR http://shopN.taobao.com/
//                              (soft.dat: 15 download threads for Taobao)
//   curl --parallel --parallel-max 15 -K LIST   (LIST: every address kestrow
//                              fetches: the listing, each item page, each
//                              description and each picture)
//   aria2c -j15 -x1 -i LIST -d DIR
//
// and kestrow once more handing its pictures to a fresh aria2 daemon
// (aria2c --enable-rpc -j15 -x1) through --aria2, the daemon waited for.
//
// Each runs with its defaults otherwise. (aria2c's defaults save a control
// file for every download and sync it to the disk: on a busy disk that, not
// the network, sets its time.)
//
// The three take turns for some rounds; the table gives the median wall
// times, the floor of the request chain (the listing, then an item page,
// then its description, then its pictures, 15 requests at a time, each
// answered after the delay), kestrow's time over the faster downloader's,
// and kestrow's largest peak resident size. With --one-thread, each shape
// also gets a run of kestrow alone with one download thread (--threads 1),
// which goes at the described pace: a pause of 2 s after each picture. A second table tells what
// the server saw of each client: its requests, its connections (told apart by the client's port, so
// a port used twice counts once) and the most requests it had waiting at once.
//
//   wholeshop_bench [--shape ITEMSxPICTURES]... [--delay MS] [--rounds N]
//                   [--one-thread] [--handoff-only]
//
// With --handoff-only, only kestrow's own pool and the hand-off run, side by
// side, for the table that sets one against the other.
//
// Without --shape: 20x30, 2x150 and 200x3 (600, 300 and 600 pictures; about
// 100, 50 and 100 MB).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench/benchchild.h"
#include "bench/benchshop.h"
#include "bench/benchstats.h"
#include "tests/support/aria2daemon.h"
#include "tests/support/testserver.h"

namespace
{

// Transfers at a time, for every client: the most download threads soft.dat
// allows.
constexpr int kParallel = 15;
// Enough for every connection the three clients hold open at once (the
// server keeps a thread per kept-alive connection), so no client waits for
// a thread of the server.
constexpr int kServerThreads = 128;
constexpr unsigned kPictureSeed = 1437;

struct Shape
{
    int items = 0;
    int pictures = 0; // per item

    int Total() const { return items * pictures; }
};

struct Options
{
    std::vector<Shape> shapes;
    std::chrono::milliseconds delay{40};
    int rounds = 3;
    bool bOneThread = false;
    bool bHandoffOnly = false;
};

bool ParseShape(const std::string& text, Shape& shape)
{
    const size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    shape.items = std::atoi(text.substr(0, cross).c_str());
    shape.pictures = std::atoi(text.substr(cross + 1).c_str());
    return shape.items > 0 && shape.pictures > 0;
}

// The options this benchmark knows; others (meant for the other benchmarks
// a bench run starts with the same arguments) are told and left alone.
Options ParseOptions(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        Shape shape;
        if (option == "--one-thread")
        {
            options.bOneThread = true;
            continue;
        }
        if (option == "--handoff-only")
        {
            options.bHandoffOnly = true;
            continue;
        }
        if (option == "--shape" && valued && ParseShape(argv[i + 1], shape))
            options.shapes.push_back(shape);
        else if (option == "--delay" && valued && std::atoi(argv[i + 1]) >= 0)
            options.delay = std::chrono::milliseconds(std::atoi(argv[i + 1]));
        else if (option == "--rounds" && valued && std::atoi(argv[i + 1]) > 0)
            options.rounds = std::atoi(argv[i + 1]);
        else
        {
            std::fprintf(stderr, "wholeshop_bench: %s ignored\n", option.c_str());
            continue;
        }
        ++i;
    }
    if (options.shapes.empty())
        options.shapes = {{20, 30}, {2, 150}, {200, 3}};
    return options;
}

// What the server saw of one run: requests, connections (by the client's
// port), and the most requests it was answering at once.
class Traffic
{
public:
    TestHttpServer::Handler Counted(TestHttpServer::Handler handler)
    {
        return [this, handler = std::move(handler)](const httplib::Request& request,
                                                    httplib::Response& response)
        {
            {
                std::lock_guard lock(m_mutex);
                ++m_requests;
                m_connections.insert(request.remote_port);
                m_mostAtOnce = std::max(m_mostAtOnce, ++m_atOnce);
            }
            handler(request, response);
            std::lock_guard lock(m_mutex);
            --m_atOnce;
        };
    }

    void Reset()
    {
        std::lock_guard lock(m_mutex);
        m_requests = 0;
        m_connections.clear();
        m_mostAtOnce = m_atOnce;
    }

    int Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    int Connections() const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_connections.size());
    }
    int MostAtOnce() const
    {
        std::lock_guard lock(m_mutex);
        return m_mostAtOnce;
    }

private:
    mutable std::mutex m_mutex;
    int m_requests = 0;
    std::set<int> m_connections;
    int m_atOnce = 0;
    int m_mostAtOnce = 0;
};

struct Shop
{
    std::string address;
    QStringList pages;    // the listing, then each item's page and description
    QStringList pictures; // every picture's address, item by item
    qint64 bytes = 0;
};

// Serves a shop of this shape at "http://shopNUMBER.taobao.com/", its items
// numbered from firstId on, its pictures taken from bodies in order.
Shop ServeShop(TestHttpServer& server, Traffic& traffic, int number, int firstId, Shape shape,
               const std::vector<std::shared_ptr<const std::string>>& bodies,
               std::chrono::milliseconds delay)
{
    const auto serve = [&](const std::string& address, TestHttpServer::Handler answer)
    { server.Route(address, traffic.Counted(Delayed(std::move(answer), delay))); };
    Shop shop;
    shop.address = "http://shop" + std::to_string(number) + ".taobao.com/";
    serve(ListingAddress(shop.address), GbkPage(BenchListingPage(firstId, shape.items)));
    shop.pages.append(QString::fromStdString(ListingAddress(shop.address)));
    size_t body = 0;
    for (int id = firstId; id < firstId + shape.items; ++id)
    {
        QStringList pictures;
        for (int k = 1; k <= shape.pictures; ++k)
        {
            // Names of their own, so a downloader may store each under the
            // last part of its address.
            const QString address =
                QStringLiteral("http://img.example/bao/%1_%2.jpg").arg(id).arg(k);
            serve(address.toStdString(), PictureAnswer(bodies[body]));
            shop.bytes += static_cast<qint64>(bodies[body]->size());
            ++body;
            pictures.append(address);
        }
        serve(ItemAddress(id), GbkPage(BenchItemPage(id, {})));
        serve(DescriptionAddress(id), GbkPage(BenchDescription(pictures)));
        shop.pages.append(QString::fromStdString(ItemAddress(id)));
        shop.pages.append(QString::fromStdString(DescriptionAddress(id)));
        shop.pictures += pictures;
    }
    return shop;
}

enum Client
{
    kKestrow,
    kCurl,
    kAria,
    kKestrowOneThread,
    kKestrowAria2,
};
constexpr int kClients = 5;

const char* const kClientNames[kClients] = {"kestrow", "curl", "aria2c", "kestrow 1 thread",
                                            "kestrow to aria2"};

struct Sample
{
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
    int requests = 0;
    int connections = 0;
    int mostAtOnce = 0;
};

// The last lines a client wrote, for a failed run.
QByteArray Tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().right(800);
}

class Runner
{
public:
    Runner(const TestHttpServer& server, Traffic& traffic, const QString& work)
        : m_proxy(server.Url("").toStdString()), m_traffic(traffic), m_work(work)
    {
        m_programs[kKestrow] = QStringLiteral(KESTROW_CLI);
        m_programs[kCurl] = QStandardPaths::findExecutable(QStringLiteral("curl"));
        m_programs[kAria] = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
        m_programs[kKestrowOneThread] = m_programs[kKestrow];
        if (!m_programs[kAria].isEmpty())
            m_programs[kKestrowAria2] = m_programs[kKestrow];
    }

    bool Has(Client client) const { return !m_programs[client].isEmpty(); }

    // One cold run of the client on the shop, in a fresh folder that is
    // removed afterwards.
    Sample Run(Client client, const Shop& shop)
    {
        QTemporaryDir folder(m_work + QStringLiteral("/run-XXXXXX"));
        const QString current = folder.path() + QLatin1Char('/');
        const QString pictures = current + QStringLiteral("pictures");
        std::vector<std::string> arguments;
        // The daemon the hand-off run gives its pictures to, fresh for the
        // run: 15 downloads at a time, one connection each, as the peer.
        std::optional<Aria2Daemon> daemon;
        switch (client)
        {
        case kKestrowAria2:
        {
            WriteDownloadThreads(current, kParallel);
            daemon.emplace(
                QStringList{QStringLiteral("-j%1").arg(kParallel), QStringLiteral("-x1"),
                            QStringLiteral("--all-proxy=") + QString::fromStdString(m_proxy)});
            if (!daemon->Ready())
                return {};
            WriteText(current + QStringLiteral("secret"), daemon->Secret());
            arguments = {"--headless",
                         "--aria2",
                         daemon->Address().toStdString(),
                         "--aria2-secret-file",
                         (current + QStringLiteral("secret")).toStdString(),
                         "--save",
                         pictures.toStdString(),
                         shop.address};
            break;
        }
        case kKestrow:
            WriteDownloadThreads(current, kParallel);
            arguments = {"--headless", "--save", pictures.toStdString(), shop.address};
            break;
        case kKestrowOneThread:
            WriteDownloadThreads(current, kParallel);
            arguments = {"--headless",           "--threads", "1", "--save",
                         pictures.toStdString(), shop.address};
            break;
        case kCurl:
        {
            // The pages go to a folder of their own, by number.
            QString list;
            for (qsizetype n = 0; n < shop.pages.size(); ++n)
                list += QStringLiteral("url = \"%1\"\noutput = \"../pages/%2\"\n")
                            .arg(shop.pages[n])
                            .arg(n);
            for (const QString& address : shop.pictures)
                list += QStringLiteral("url = \"%1\"\n").arg(address);
            WriteText(current + QStringLiteral("list.cfg"), list);
            QDir().mkpath(pictures);
            arguments = {"--parallel", "--parallel-max", std::to_string(kParallel), "-sS",
                         "--create-dirs"};
            arguments.insert(arguments.end(), {"--remote-name-all", "--output-dir",
                                               pictures.toStdString(), "-K", "list.cfg"});
            break;
        }
        case kAria:
        {
            QString list;
            for (qsizetype n = 0; n < shop.pages.size(); ++n)
                list += QStringLiteral("%1\n  dir=%2pages\n  out=%3\n")
                            .arg(shop.pages[n], current)
                            .arg(n);
            WriteText(current + QStringLiteral("list.txt"),
                      list + shop.pictures.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            arguments = {"-j" + std::to_string(kParallel), "-x1", "-i", "list.txt"};
            arguments.insert(arguments.end(), {"-d", pictures.toStdString()});
            break;
        }
        }
        const QString output = current + QStringLiteral("output.log");
        const std::vector<std::string> environment{"http_proxy=" + m_proxy,
                                                   "HOME=" + folder.path().toStdString(),
                                                   "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};

        m_traffic.Reset();
        const ChildRun run = RunChild(m_programs[client].toStdString(), arguments, environment,
                                      folder.path().toStdString(), output.toStdString());
        Sample sample;
        sample.seconds = run.seconds;
        sample.peakKb = run.peakKb;
        sample.requests = m_traffic.Requests();
        sample.connections = m_traffic.Connections();
        sample.mostAtOnce = m_traffic.MostAtOnce();
        const StoredFiles stored = StoredPictures(pictures);
        sample.ok = run.started && run.exitCode == 0 && stored.count == shop.pictures.size() &&
                    stored.bytes == shop.bytes;
        if (!sample.ok)
            std::fprintf(stderr,
                         "%s on %s: %s, exit status %d, %d of %d pictures stored (%lld of %lld "
                         "bytes)\n%s\n",
                         kClientNames[client], shop.address.c_str(),
                         run.started ? "ran" : "could not start", run.exitCode, stored.count,
                         static_cast<int>(shop.pictures.size()), stored.bytes, shop.bytes,
                         Tail(output).constData());
        return sample;
    }

private:
    std::string m_proxy;
    Traffic& m_traffic;
    QString m_work;
    QString m_programs[kClients];
};

struct ShapeResult
{
    Shape shape;
    std::vector<Sample> samples[kClients];
};

double MedianOf(const std::vector<Sample>& samples, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(sample.*field);
    return values.empty() ? 0 : Median(values);
}

double MedianOf(const std::vector<Sample>& samples, int Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(sample.*field);
    return values.empty() ? 0 : Median(values);
}

double LargestPeakMb(const std::vector<Sample>& samples)
{
    long peak = 0;
    for (const Sample& sample : samples)
        peak = std::max(peak, sample.peakKb);
    return peak / 1024.0;
}

bool AllOk(const std::vector<Sample>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](const Sample& s) { return s.ok; });
}

// A median time, "-" when the client did not run, marked "!" when a run failed.
std::string TimeCell(const std::vector<Sample>& samples)
{
    if (samples.empty())
        return "-";
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.2f%s", MedianOf(samples, &Sample::seconds),
                  AllOk(samples) ? "" : " !");
    return cell;
}

// The floor of the request chain: the listing, then an item's page, its
// description and its pictures one after another; and every request of the
// shop, 15 at a time. Each answer comes after the delay.
double ChainFloor(const Shape& shape, std::chrono::milliseconds delay)
{
    const int requests = 2 * shape.items + shape.Total();
    const double rounds = 1 + std::max(2 + std::ceil(shape.pictures / double(kParallel)),
                                       std::ceil(requests / double(kParallel)));
    return rounds * delay.count() / 1000.0;
}

// The described pace of one thread: every request one after another, each
// after the delay, and 2 s between two pictures of an item.
double DescribedPace(const Shape& shape, std::chrono::milliseconds delay)
{
    const int requests = 1 + 2 * shape.items + shape.Total();
    return requests * delay.count() / 1000.0 + shape.items * (shape.pictures - 1) * 2.0;
}

void PrintTables(const std::vector<ShapeResult>& results, const Options& options)
{
    std::printf("\n| shape | kestrow s | curl s | aria2c s | floor s | ratio | kestrow peak MB |\n"
                "|---|---:|---:|---:|---:|---:|---:|\n");
    for (const ShapeResult& result : results)
    {
        const auto& kestrow = result.samples[kKestrow];
        const auto& curl = result.samples[kCurl];
        const auto& aria = result.samples[kAria];
        const double floor = ChainFloor(result.shape, options.delay);
        double faster = 0;
        for (const auto* peer : {&curl, &aria})
        {
            if (!peer->empty())
            {
                const double time = MedianOf(*peer, &Sample::seconds);
                faster = faster == 0 ? time : std::min(faster, time);
            }
        }
        char ratio[32] = "-";
        if (faster > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f",
                          MedianOf(kestrow, &Sample::seconds) / faster);
        std::printf("| %d × %d | %s | %s | %s | %.2f | %s | %.1f |\n", result.shape.items,
                    result.shape.pictures, TimeCell(kestrow).c_str(), TimeCell(curl).c_str(),
                    TimeCell(aria).c_str(), floor, ratio, LargestPeakMb(kestrow));
    }
    if (options.bOneThread)
    {
        std::printf("\nOne download thread (kestrow --threads 1):\n\n"
                    "| shape | kestrow s | described pace s | ratio |\n|---|---:|---:|---:|\n");
        for (const ShapeResult& result : results)
        {
            const auto& one = result.samples[kKestrowOneThread];
            if (one.empty())
                continue;
            const double pace = DescribedPace(result.shape, options.delay);
            std::printf("| %d × %d | %s | %.2f | %.2f |\n", result.shape.items,
                        result.shape.pictures, TimeCell(one).c_str(), pace,
                        MedianOf(one, &Sample::seconds) / pace);
        }
    }
    std::printf("\nHanded to a local aria2 daemon (kestrow --aria2, the daemon aria2c -j%d -x1, "
                "fresh for each run) against kestrow's own pool:\n\n"
                "| shape | own pool s | to aria2 s | ratio |\n|---|---:|---:|---:|\n",
                kParallel);
    for (const ShapeResult& result : results)
    {
        const auto& handed = result.samples[kKestrowAria2];
        const auto& own = result.samples[kKestrow];
        if (handed.empty() || own.empty())
            continue;
        std::printf("| %d × %d | %s | %s | %.2f |\n", result.shape.items, result.shape.pictures,
                    TimeCell(own).c_str(), TimeCell(handed).c_str(),
                    MedianOf(handed, &Sample::seconds) / MedianOf(own, &Sample::seconds));
    }
    std::printf("\nWhat the server saw (medians; peak MB: the largest):\n\n"
                "| shape | client | requests | connections | most at once | peak MB |\n"
                "|---|---|---:|---:|---:|---:|\n");
    for (const ShapeResult& result : results)
    {
        for (int client = 0; client < kClients; ++client)
        {
            const auto& samples = result.samples[client];
            if (samples.empty())
                continue;
            std::printf("| %d × %d | %s | %.0f | %.0f | %.0f | %.1f |\n", result.shape.items,
                        result.shape.pictures, kClientNames[client],
                        MedianOf(samples, &Sample::requests),
                        MedianOf(samples, &Sample::connections),
                        MedianOf(samples, &Sample::mostAtOnce), LargestPeakMb(samples));
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(argc, argv);

    int mostPictures = 0;
    for (const Shape& shape : options.shapes)
        mostPictures = std::max(mostPictures, shape.Total());
    const auto bodies = PictureBodies(mostPictures, kPictureSeed);

    Traffic traffic; // outlives the server, whose routes count into it
    TestHttpServer server(kServerThreads);
    std::vector<Shop> shops;
    int firstId = 1;
    for (size_t n = 0; n < options.shapes.size(); ++n)
    {
        shops.push_back(ServeShop(server, traffic, static_cast<int>(n + 1), firstId,
                                  options.shapes[n], bodies, options.delay));
        firstId += options.shapes[n].items;
    }

    QTemporaryDir work;
    Runner runner(server, traffic, work.path());
    for (int client = kCurl; client < kClients; ++client)
    {
        if (!runner.Has(static_cast<Client>(client)))
            std::fprintf(stderr, "wholeshop_bench: %s not found, left out\n", kClientNames[client]);
    }

    std::printf("A whole shop through the proxy, every answer after %lld ms, %d at a time, "
                "cold (medians of %d rounds)\n",
                static_cast<long long>(options.delay.count()), kParallel, options.rounds);
    std::vector<ShapeResult> results;
    bool ok = true;
    for (size_t n = 0; n < options.shapes.size(); ++n)
    {
        ShapeResult result{options.shapes[n], {}};
        std::printf("  %d × %d: %d pictures, %.1f MB ...", result.shape.items,
                    result.shape.pictures, result.shape.Total(), shops[n].bytes / double(1 << 20));
        std::fflush(stdout);
        for (int round = 0; round < options.rounds; ++round)
        {
            for (int client = 0; client < kClients; ++client)
            {
                if (!runner.Has(static_cast<Client>(client)))
                    continue;
                // One thread goes at its pace of seconds a picture: one round.
                if (client == kKestrowOneThread && (!options.bOneThread || round > 0))
                    continue;
                if (options.bHandoffOnly && client != kKestrow && client != kKestrowAria2)
                    continue;
                const Sample sample = runner.Run(static_cast<Client>(client), shops[n]);
                ok = ok && sample.ok;
                result.samples[client].push_back(sample);
            }
        }
        std::printf(" done\n");
        results.push_back(std::move(result));
    }
    PrintTables(results, options);
    std::printf("\nfloor: the request chain at %d at a time; ratio: kestrow / the faster of curl "
                "and aria2c, each given every address kestrow fetches; \"!\": a run failed (see "
                "above)\n",
                kParallel);
    return ok ? 0 : 1;
}
