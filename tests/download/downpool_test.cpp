// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/controlids.h"
#include "download/downpool.h"
#include "download/itemtask.h"
#include "download/itempagefetch.h"
#include "net/netenvironment.h"
#include "net/urlsource.h"
#include "tests/support/concurrencygauge.h"
#include "tests/support/filebytes.h"
#include "tests/support/recordingport.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

namespace
{

// Each n shifts the whole pattern, so a picture stored under another's name is noticed: n = 0
// starts 0, 31, 62 and n = 1 starts 7, 38, 69. The mask keeps the sum within one byte.
std::string PictureBytes(int n, int size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((i * 31 + n * 7) & 0xFF);
    return bytes;
}

// Holds every request it wraps until the test opens it.
class RequestGate
{
public:
    TestHttpServer::Handler Wrap(TestHttpServer::Handler inner)
    {
        // The inner handler is captured by value because the parameter is gone by the time a
        // request arrives. The gate itself is captured by pointer and has to stay alive as long as
        // a handler may run.
        return [this, inner](const httplib::Request& request, httplib::Response& response)
        {
            {
                std::unique_lock lock(m_mutex);
                // The predicate lets a request that arrives after Open() pass at once, and sends a
                // thread that wakes without cause back to waiting.
                m_opened.wait(lock, [this] { return m_bOpen; });
            }
            // Runs outside the lock, so requests released together are answered side by side;
            // under the lock they would be answered one after another and the gate itself would
            // distort the concurrency.
            inner(request, response);
        };
    }
    // Opens the gate for good, as nothing closes it again. A second call changes nothing, so
    // TearDown can call it whether or not the test already did.
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_bOpen = true;
        // Several handlers may be waiting, one for each held request; waking just one would leave
        // the others blocked.
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    // Guarded by m_mutex.
    bool m_bOpen = false;
};

// Runs a real pool against a local server. A test registers routes, fills m_task with address and
// name pairs, runs the pool and then compares three things: the files in m_folder, the requests
// the server counted and what the pool reported to m_port. Tests that need the outcome, or that
// act while pictures are under way, start the pool themselves instead of calling RunPool.
class DownPoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitNetwork(m_appDir.path() + QLatin1Char('/'));
        m_pool.SetNotify(&m_port);
        m_task.strFolder = m_folder.path() + QLatin1Char('/');
        m_task.strSaveRoot = m_task.strFolder;
        // Defaults that a test overrides member by member before it starts the pool. The first
        // test relies on the five as its limit of workers.
        m_settings = {5, 10, 0, 0};
    }
    // Ends the workers while every member still exists. Members are destroyed in reverse order,
    // m_port first, so a worker still running then could report to a port that is gone.
    void TearDown() override
    {
        // Comes first so that handlers still held are released, even when a failed assertion left
        // the test before it opened the gate.
        m_gate.Open();
        m_pool.EndWorkers();
    }

    // The two lists run in parallel: the name at an index belongs to the address at the same
    // index, so both must grow together. An address may hold an alternative after a line break,
    // and a name may be an absolute path.
    void AddPicture(const QString& address, const QString& name)
    {
        m_task.arrUrls.append(address);
        m_task.arrNames.append(name);
    }

    static std::string PicturePath(int i) { return "/p" + std::to_string(i) + ".jpg"; }

    // Serves n pictures at /p0.jpg ... and adds them to the task as 0.jpg ...;
    // gated pictures are answered only once the gate opens.
    void ServePictures(int n, std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                       bool bGated = false)
    {
        for (int i = 0; i < n; ++i)
        {
            // The size differs per picture, 2000 bytes for the first and 2011 for the twelfth, so
            // a cut or swapped file shows in its length too.
            TestHttpServer::Handler handler =
                m_gauge.Wrap(TestHttpServer::Body(PictureBytes(i, 2000 + i), "image/jpeg"), delay);
            // The gate goes around the gauge, so a request held at the gate does not count as
            // being answered until the gate opens.
            m_server.Route(PicturePath(i), bGated ? m_gate.Wrap(handler) : handler);
            AddPicture(m_server.Url(PicturePath(i)), QStringLiteral("%1.jpg").arg(i));
        }
    }

    // Joins before returning because the pool thread works with the local outcome, which must
    // outlive it. The assertion leaves just this helper, not the calling test.
    void RunPool()
    {
        ST_POOLOUTCOME outcome;
        std::thread pool = m_pool.StartDownProc(m_task, m_settings, outcome);
        ASSERT_TRUE(pool.joinable());
        pool.join();
    }

    // A missing file and an empty one both give an empty array, so a test can poll with this
    // before the file exists.
    QByteArray Stored(const QString& name) const
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sorted by name, so the result doesn't depend on which worker finished first. Subfolders and
    // hidden files are left out.
    QStringList StoredNames() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_appDir;
    QTemporaryDir m_folder;
    RequestGate m_gate; // outlives the server, whose handlers may wait on it
    ST_POOLSETTINGS m_settings;
    ST_ITEMTASK m_task;
    CDownPool m_pool; // TearDown ends its workers
    TestHttpServer m_server;
    ConcurrencyGauge m_gauge;
    RecordingPort m_port;
};

TEST_F(DownPoolTest, StoresEveryPictureWithAtMostTheSetNumberOfWorkers)
{
    ServePictures(12, std::chrono::milliseconds(30));
    RunPool();

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Stored(QStringLiteral("%1.jpg").arg(i)),
                  QByteArray::fromStdString(PictureBytes(i, 2000 + i)));
    EXPECT_LE(m_gauge.Highest(), 5);
    // The 30 ms each answer takes makes the requests overlap; a highest count of 1 would mean that
    // the pictures were fetched one by one.
    EXPECT_GE(m_gauge.Highest(), 2);
    EXPECT_EQ(m_port.Text(IDC_STATE2), QStringLiteral("已下载12/12......"));
    const auto done = m_port.DoneMessages();
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].second, 12);
    EXPECT_FALSE(m_pool.IsRunning());
}

// The workers of one item wait for the next item's pictures and fetch them
// over the connections they already have: the server sees no new client.
TEST_F(DownPoolTest, TheNextItemIsFetchedOverTheConnectionsAlreadyOpen)
{
    m_settings.nThreads = 3;
    std::set<int> ports;
    for (int item = 0; item < 3; ++item)
    {
        // The task is reused for each item, so the pictures of the item before have to go from
        // both lists.
        m_task.arrUrls.clear();
        m_task.arrNames.clear();
        for (int i = 0; i < 6; ++i)
        {
            const std::string path = "/item" + std::to_string(item) + "_" + std::to_string(i);
            m_server.Route(path, TestHttpServer::Body(PictureBytes(i, 1000), "image/jpeg"));
            AddPicture(m_server.Url(path), QStringLiteral("%1_%2.jpg").arg(item).arg(i));
        }
        RunPool();
        for (int i = 0; i < 6; ++i)
        {
            // The client's port identifies its connection: a second one opened to the server
            // beside the first must come from another port.
            const int port =
                m_server.LastRequest("/item" + std::to_string(item) + "_" + std::to_string(i))
                    .remote_port;
            // The first item records the ports, at most three for three threads; pictures of the
            // later items must arrive from one of these.
            if (item == 0)
                ports.insert(port);
            else
                EXPECT_TRUE(ports.contains(port)) << item << " " << i;
        }
    }
    EXPECT_LE(ports.size(), 3u);
    // Three items of six pictures; the item number in the name keeps them from overwriting each
    // other.
    EXPECT_EQ(StoredNames().size(), 18);
}

// Twelve of the fifteen threads have nothing to fetch, and the request count shows that they don't
// ask for a picture a second time.
TEST_F(DownPoolTest, FewerPicturesThanThreadsStartOneWorkerEach)
{
    m_settings.nThreads = 15;
    ServePictures(3);
    RunPool();
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("0.jpg"), QStringLiteral("1.jpg"),
                                          QStringLiteral("2.jpg")}));
    EXPECT_EQ(m_server.Requests(), 3);
}

// RunPool insists on a joinable thread, so the pool must hand one back even when there is nothing
// to fetch.
TEST_F(DownPoolTest, AnEmptyTaskEndsAtOnceWithoutAMessage)
{
    RunPool();
    EXPECT_TRUE(m_port.DoneMessages().empty());
    EXPECT_TRUE(m_port.Text(IDC_STATE2).isEmpty());
}

TEST_F(DownPoolTest, OneThreadFetchesThePicturesOneAfterAnother)
{
    m_settings.nThreads = 1;
    ServePictures(2, std::chrono::milliseconds(20));
    RunPool();
    EXPECT_EQ(m_gauge.Highest(), 1);
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("0.jpg"), QStringLiteral("1.jpg")}));
}

TEST_F(DownPoolTest, SizeLimitsSkipPicturesButCountThemDone)
{
    // With limits of 10 and 20 KB the 9 KB picture is too small, the 21 KB one too large, and just
    // the 15 KB one is stored. The progress text still reaches 3/3.
    m_settings.nMinKB = 10;
    m_settings.nMaxKB = 20;
    m_server.Route("/small.jpg", TestHttpServer::Body(std::string(9 * 1024, 'a'), "image/jpeg"));
    m_server.Route("/fits.jpg", TestHttpServer::Body(std::string(15 * 1024, 'b'), "image/jpeg"));
    m_server.Route("/large.jpg", TestHttpServer::Body(std::string(21 * 1024, 'c'), "image/jpeg"));
    AddPicture(m_server.Url("/small.jpg"), QStringLiteral("small.jpg"));
    AddPicture(m_server.Url("/fits.jpg"), QStringLiteral("fits.jpg"));
    AddPicture(m_server.Url("/large.jpg"), QStringLiteral("large.jpg"));
    RunPool();
    EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("fits.jpg")});
    EXPECT_EQ(m_port.Text(IDC_STATE2), QStringLiteral("已下载3/3......"));
}

TEST_F(DownPoolTest, NoUpperLimitWhenTheMaximumIsZero)
{
    // 3 << 20 is 3 MB, or 3072 KB. A maximum of 0 taken literally would skip this picture.
    m_server.Route("/big.jpg", TestHttpServer::Body(std::string(3 << 20, 'x'), "image/jpeg"));
    AddPicture(m_server.Url("/big.jpg"), QStringLiteral("big.jpg"));
    RunPool();
    EXPECT_EQ(Stored(QStringLiteral("big.jpg")).size(), 3 << 20);
}

TEST_F(DownPoolTest, TheAlternativeAddressServesWhenTheFirstYieldsNothing)
{
    m_server.Route("/gone.jpg", TestHttpServer::Body("missing", "text/html", {}, 404));
    m_server.Route("/alt.jpg", TestHttpServer::Body("alternative", "image/jpeg"));
    m_server.Route("/first.jpg", TestHttpServer::Body("first", "image/jpeg"));
    m_server.Route("/unused.jpg", TestHttpServer::Body("unused", "image/jpeg"));
    // One entry holds two addresses separated by CR LF. The second is asked for just when the
    // first yields nothing, here after two requests answered with 404.
    AddPicture(m_server.Url("/gone.jpg") + QStringLiteral("\r\n") + m_server.Url("/alt.jpg"),
               QStringLiteral("a.jpg"));
    AddPicture(m_server.Url("/first.jpg") + QStringLiteral("\r\n") + m_server.Url("/unused.jpg"),
               QStringLiteral("b.jpg"));
    RunPool();
    EXPECT_EQ(Stored(QStringLiteral("a.jpg")), QByteArray("alternative"));
    EXPECT_EQ(Stored(QStringLiteral("b.jpg")), QByteArray("first"));
    EXPECT_EQ(m_server.Requests("/gone.jpg"), 2); // both attempts
    EXPECT_EQ(m_server.Requests("/unused.jpg"), 0);
}

TEST_F(DownPoolTest, HeadersAndAbsoluteNamesReachTheFetch)
{
    m_server.Route("/h.jpg", TestHttpServer::Body("h", "image/jpeg"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("elsewhere")));
    // An absolute name is used as it stands instead of being joined to the task's folder. It is
    // accepted here because it lies below strSaveRoot.
    const QString absolute = m_folder.filePath(QStringLiteral("elsewhere/abs.jpg"));
    AddPicture(m_server.Url("/h.jpg"), absolute);
    m_task.arrHeaders.append(QStringLiteral("Referer: http://shop.example/"));
    RunPool();
    QFile file(absolute);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("h"));
    EXPECT_EQ(m_server.LastRequest("/h.jpg").get_header_value("Referer"), "http://shop.example/");
    // The listing covers files directly in the save folder, so an empty one shows that no second
    // copy was stored beside the subfolder.
    EXPECT_TRUE(StoredNames().isEmpty());
}

// A picture that cannot be stored on this machine ends the run: the pictures
// after it are not fetched, and the job learns how many were not stored,
// where and why. Each refused picture is named in the log file.
TEST_F(DownPoolTest, APictureThatCannotBeStoredEndsTheRun)
{
    QTemporaryDir outside;
    // 252 characters and the 4 of the extension make 256, one more than the 255 that common file
    // systems allow for a name.
    const QString tooLong = QStringLiteral("x").repeated(252) + QStringLiteral(".jpg");
    struct Case
    {
        const char* label;
        QString name;
        QString reason;
        // The overlong name costs one request because it is refused after the fetch; a path
        // outside the save root is refused before anything is requested.
        int requests; // of the refused picture
    } cases[] = {
        {"name too long", tooLong, QStringLiteral("文件名太长"), 1},
        {"outside the save path", outside.filePath(QStringLiteral("abs.jpg")),
         QStringLiteral("路径不在保存路径之内"), 0},
        {"stepping out", QStringLiteral("../up.jpg"), QStringLiteral("路径不在保存路径之内"), 0},
    };
    // One worker takes the pictures in order, so the refused one at the front is met before any
    // other starts. More workers could already have fetched the two good ones.
    m_settings.nThreads = 1;
    m_task.strLogFile = m_appDir.filePath(QStringLiteral("log.err"));
    m_server.Route("/refused.jpg", TestHttpServer::Body("r", "image/jpeg"));
    ServePictures(2);
    for (const Case& c : cases)
    {
        m_task.arrUrls.prepend(m_server.Url("/refused.jpg"));
        m_task.arrNames.prepend(c.name);
        const int before = m_server.Requests("/refused.jpg");
        ST_POOLOUTCOME outcome;
        std::thread pool = m_pool.StartDownProc(m_task, m_settings, outcome);
        pool.join();
        // The refused picture and the two behind it that were never fetched.
        EXPECT_EQ(outcome.nUnstored, 3u) << c.label;
        EXPECT_EQ(outcome.strReason, c.reason) << c.label;
        EXPECT_EQ(m_server.Requests("/refused.jpg") - before, c.requests) << c.label;
        EXPECT_EQ(m_server.Requests(PicturePath(0)), 0) << c.label;
        EXPECT_TRUE(StoredNames().isEmpty()) << c.label;
        EXPECT_TRUE(QDir(outside.path()).isEmpty()) << c.label;
        const QByteArray log = ReadBytes(m_task.strLogFile);
        // The byte order mark of UTF-16 little endian, the encoding in which the name is looked
        // for below.
        EXPECT_TRUE(log.startsWith("\xFF\xFE")) << c.label;
        EXPECT_TRUE(log.contains(Utf16LeBytes(c.name))) << c.label;
        // Takes the refused picture off again, so that each case starts from the same two good
        // ones.
        m_task.arrUrls.removeFirst();
        m_task.arrNames.removeFirst();
    }
    // Nothing half-written is left behind.
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("../up.jpg"))));
}

// The pages that the job's readers fetch side by side take the job's
// connections as the pictures do: the server never sees more at once than
// the thread count, and each reader gets its own pages whole.
TEST_F(DownPoolTest, PagesOfItemsReadSideBySideShareTheJobsConnectionsWithThePictures)
{
    m_settings.nThreads = 3;
    ServePictures(9, std::chrono::milliseconds(30));
    for (int i = 0; i < 6; ++i)
    {
        const std::string path = "/page" + std::to_string(i);
        m_server.Route(path, m_gauge.Wrap(TestHttpServer::Body("page " + std::to_string(i),
                                                               "text/html; charset=utf-8"),
                                          std::chrono::milliseconds(30)));
    }
    m_pool.BeginJob(m_settings.nThreads);
    // Returns without waiting for the pictures, so the readers below compete with them for
    // connections; AwaitRun later waits for this run.
    const std::shared_ptr<ST_POOLRUN> run = m_pool.QueueTask(m_task, m_settings);
    std::atomic<int> whole{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 3; ++reader)
        readers.emplace_back(
            [this, reader, &whole]
            {
                CItemPageFetch pages(m_pool.CancelSignal(), m_pool.StopSignal(), &m_pool);
                // Reader 0 takes pages 0 and 3, reader 1 takes 1 and 4, reader 2 takes 2 and 5, so
                // no page is fetched twice.
                for (int i = reader; i < 6; i += 3)
                {
                    CUrlSource source;
                    const std::string path = "/page" + std::to_string(i);
                    if (pages.FetchPage(ST_HTTPREQUEST(m_server.Url(path), QString(), 20000),
                                        source) &&
                        source.GetBodyText(TEXT_UTF8) == QStringLiteral("page %1").arg(i))
                        ++whole;
                }
            });
    for (std::thread& reader : readers)
        reader.join();
    ST_POOLOUTCOME outcome;
    m_pool.AwaitRun(*run, outcome);

    EXPECT_TRUE(outcome.bComplete);
    EXPECT_EQ(whole, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_server.Requests("/page" + std::to_string(i)), 1) << i;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Stored(QStringLiteral("%1.jpg").arg(i)).size(), 2000 + i) << i;
    // The gauge wraps pages and pictures alike. Three readers with connections of their own beside
    // three picture workers could reach six.
    EXPECT_LE(m_gauge.Highest(), 3);
}

// A stop ends the wait for the item when the next worker finishes; the others
// finish on their own and the end message still comes. The pictures are held until the
// stop is set, so no worker can finish before it: the 15 first pictures are
// fetched and no worker starts after the stop.
TEST_F(DownPoolTest, StopRequestEndsTheManagerWhileWorkersFinishInTheBackground)
{
    m_settings.nThreads = 15;
    ServePictures(40, std::chrono::milliseconds(0), true);
    ST_POOLOUTCOME outcome;
    std::thread pool = m_pool.StartDownProc(m_task, m_settings, outcome);
    // The gate is still shut here, so the loop ends just because the server counts a request
    // before its handler answers it.
    while (m_server.Requests() < 15)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_pool.RequestStop();
    m_gate.Open();
    pool.join();

    EXPECT_EQ(m_port.DoneMessages().size(), 1u);
    EXPECT_FALSE(m_pool.IsRunning());
    // Workers may outlive the pool thread joined above. They are ended before the counts are read,
    // so that no late request can change them.
    m_pool.EndWorkers();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(m_server.Requests(PicturePath(i)), i < 15 ? 1 : 0) << i;
    EXPECT_EQ(m_server.Requests(), 15);
}

// With one thread the pool pauses before the next picture; a stop that comes
// once the first picture is stored ends the pool without the second one.
TEST_F(DownPoolTest, StopDuringTheSingleThreadPauseStartsNoFurtherPicture)
{
    m_settings.nThreads = 1;
    ServePictures(2);
    ST_POOLOUTCOME outcome;
    std::thread pool = m_pool.StartDownProc(m_task, m_settings, outcome);
    // Picture 0 has exactly 2000 bytes, so a shorter file is still missing or incomplete and the
    // stop would come too early.
    while (Stored(QStringLiteral("0.jpg")).size() < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_pool.RequestStop();
    pool.join();
    m_pool.EndWorkers();

    EXPECT_EQ(m_server.Requests(PicturePath(1)), 0);
    EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("0.jpg")});
    const auto done = m_port.DoneMessages();
    ASSERT_EQ(done.size(), 1u);
    // The end message carries the number of pictures in the task, not of those stored: two here,
    // although one file exists.
    EXPECT_EQ(done[0].second, 2);
}

// Workers of a stopped pool count in their own run: the next pool ends only
// when its own pictures are stored.
TEST_F(DownPoolTest, WorkersOfAStoppedPoolDoNotCountInTheNextOne)
{
    m_settings.nThreads = 4;
    for (int i = 0; i < 4; ++i)
    {
        const std::string path = "/slow" + std::to_string(i) + ".jpg";
        // The stalls of 300, 350, 400 and 450 ms let the old workers finish at different moments
        // while the next pool is already running.
        m_server.Route(path, TestHttpServer::Stalling(std::string(4000, 's'), 10,
                                                      std::chrono::milliseconds(300 + 50 * i)));
        AddPicture(m_server.Url(path), QStringLiteral("slow%1.jpg").arg(i));
    }
    ST_POOLOUTCOME outcome;
    std::thread first = m_pool.StartDownProc(m_task, m_settings, outcome);
    while (m_server.Requests() < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_pool.RequestStop();
    first.join();

    m_task.arrUrls.clear();
    m_task.arrNames.clear();
    for (int i = 0; i < 4; ++i)
    {
        const std::string path = "/next" + std::to_string(i) + ".jpg";
        // At 600 ms these stall longer than any of the first four. If the old workers counted
        // here, the pool would end before its own pictures were stored.
        m_server.Route(path, TestHttpServer::Stalling(std::string(3000, 'n'), 10,
                                                      std::chrono::milliseconds(600)));
        AddPicture(m_server.Url(path), QStringLiteral("next%1.jpg").arg(i));
    }
    RunPool();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Stored(QStringLiteral("next%1.jpg").arg(i)).size(), 3000) << i;
    EXPECT_EQ(m_port.Text(IDC_STATE2), QStringLiteral("已下载4/4......"));
}

TEST_F(DownPoolTest, EndingTheProgramCancelsStalledWorkers)
{
    // Far longer than the 5 second stall, so a timeout cannot be what ends these fetches.
    m_settings.nTimeout = 600;
    m_server.Route("/stall.jpg",
                   TestHttpServer::Stalling(std::string(1000, 'z'), 10, std::chrono::seconds(5)));
    AddPicture(m_server.Url("/stall.jpg"), QStringLiteral("stall.jpg"));
    // The same address under a second name, so that both workers are caught in a stalled answer.
    AddPicture(m_server.Url("/stall.jpg"), QStringLiteral("stall2.jpg"));
    m_settings.nThreads = 2;
    ST_POOLOUTCOME outcome;
    std::thread pool = m_pool.StartDownProc(m_task, m_settings, outcome);
    while (m_server.Requests() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Must come before the join: waiting for the pool first would let the stalled answers run to
    // their end, and nothing would be left to cancel.
    m_pool.EndWorkers();
    pool.join();
    // Cancelled fetches leave no file, although the server would still answer.
    EXPECT_TRUE(StoredNames().isEmpty());
}

} // namespace
