// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headless.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/headlessport.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "core/storedtexts.h"
#include "settings/datapace.h"
#include "settings/programoptions.h"
#include "tests/cli/headlesstestfixture.h"
#include "tests/support/concurrencygauge.h"
#include "tests/support/filebytes.h"
#include "tests/support/localsockets.h"
#include "tests/support/smalldisk.h"
#include "text/ciphertext.h"

namespace
{

// A list that breaks a rule yields an empty result, not the numbers read up to the fault, so a
// caller can take empty as refusal. No accepted list in the table gives an empty result.
TEST(ParseItemNumbers, ReadsListsAndRanges)
{
    // Order follows the text, not the size of the numbers. In "3,1-4,2" the 3 comes first, the
    // range then adds 1, 2 and 4 but skips the 3 already there, and the closing 2 adds nothing.
    struct Case
    {
        const char* list;
        QList<int> numbers;
    } cases[] = {
        {"1,3,5-9", {1, 3, 5, 6, 7, 8, 9}},
        {"2", {2}},
        // Each item once, where it is first named.
        {"1,1,2", {1, 2}},
        {"3,1-4,2", {3, 1, 2, 4}},
        {"65535", {65535}},
        {"65534-65535", {65534, 65535}},
    };
    // The list goes into each failure message because the comparison alone would not tell which
    // row broke.
    for (const Case& c : cases)
        EXPECT_EQ(ParseItemNumbers(QString::fromLatin1(c.list)), c.numbers) << c.list;
    // The job counts its items in 16 bits: larger numbers are refused, not
    // expanded.
    for (const char* bad : {"", "0", "3-1", "a", "1,,2", "1-2-3", "-4", "65536", "1-65536",
                            "1-2147483647", "2147483647", "99999999999"})
        EXPECT_TRUE(ParseItemNumbers(QString::fromLatin1(bad)).isEmpty()) << bad;
}

// A site's cool-down, told every second, is written at most every 10 s
// where no terminal rewrites its line; the other lines as they come.
TEST(HeadlessPort, ACoolDownIsWrittenAtMostEveryTenSeconds)
{
    QString written;
    QTextStream err(&written);
    // The port reads the time through the lambda, which holds this variable by reference.
    // Advancing it stands in for waiting, so a minute of cool-down passes without a sleep. It must
    // outlive the port.
    CHeadlessPort::Clock::time_point now{};
    CHeadlessPort port(err, false, [&now] { return now; });
    // The text is set first and the clock moved afterwards, so 60 left is told at second 0 and
    // written, 59 to 51 fall within the ten seconds after it and are dropped, and 50 at second 10
    // is due again.
    for (int left = 60; left >= 1; --left)
    {
        port.SetControlText(IDC_STATE2, QStringLiteral("访问过于频繁，%1秒后继续").arg(left));
        now += std::chrono::seconds(1);
    }
    // The clock stands at second 60 here, ten seconds after the last cool-down line written, the
    // one with 10 left. It does not move between these two calls, so both lines are expected at
    // the same instant.
    port.SetControlText(IDC_STATE2, QStringLiteral("正在读取第2页"));
    port.SetControlText(IDC_STATE2, QStringLiteral("访问过于频繁，9秒后继续"));
    QStringList expected;
    // Six cool-down lines remain of the sixty told: 60, 50, 40, 30, 20 and 10.
    for (int left = 60; left >= 10; left -= 10)
        expected.append(QStringLiteral("访问过于频繁，%1秒后继续").arg(left));
    expected += {QStringLiteral("正在读取第2页"), QStringLiteral("访问过于频繁，9秒后继续")};
    // Skipping empty parts drops the empty piece that follows a closing line break.
    EXPECT_EQ(written.split(u'\n', Qt::SkipEmptyParts), expected);
}

// Holds the pages several tests share. These helpers only register answers with the test server,
// so they must be called before Run. A test that needs a different answer for one address routes
// it again after the helper, and the later route takes its place.
class HeadlessTest : public HeadlessRunTest
{
protected:
    // shop3: items 31 (围巾) and 32 (手套) on one listing page.
    void ServeShopOfTwo()
    {
        // The false at the end makes this the only listing page. With true, as the test of a list
        // cut short has it, the run goes on to ask for page 2.
        ServeGbk("http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
                 ListingPage({{QStringLiteral("31"), QStringLiteral("围巾"), QStringLiteral("5")},
                              {QStringLiteral("32"), QStringLiteral("手套"), QStringLiteral("6")}},
                             false));
    }
    // Item 32's page, its description, and its two pictures: 主图_1 and
    // 描述_1.
    void ServeGlovesPictures()
    {
        // The run reaches the pictures in steps: the item page gives the main picture's thumbnail
        // and the address of the description script, and the script's desc text holds the
        // description's picture.
        ServeGbk(
            "http://item.taobao.com/item.htm?id=32",
            QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/32.js\"}</script><ul "
                           "id=\"J_UlThumb\"><li><img "
                           "src=\"http://img.example/g.jpg_60x60.jpg\"></li></ul></html>"));
        ServeGbk("http://dsc.example/32.js",
                 QStringLiteral("var desc='<img src=\"http://img.example/gd.jpg\">';"));
        // The thumbnail on the page is g.jpg_60x60.jpg, but the route is for g.jpg: the size
        // suffix is dropped to fetch the full picture. A run that kept the suffix would find no
        // answer here.
        m_server.Route("http://img.example/g.jpg", TestHttpServer::Body("main", "image/jpeg"));
        m_server.Route("http://img.example/gd.jpg", TestHttpServer::Body("desc", "image/jpeg"));
    }
};

// Each of these runs must end with the usage status before any network access, which the request
// count at the end confirms.
TEST_F(HeadlessTest, BadUsageIsRefused)
{
    // No arguments at all means no address to work on, which counts as wrong usage and prints the
    // usage text.
    EXPECT_EQ(Run({}), HEADLESS_USAGE);
    EXPECT_TRUE(m_err.contains(QStringLiteral("  or:  kestrow --headless [--home DIR] ")));
    EXPECT_TRUE(m_err.contains(QStringLiteral("Try 'kestrow --help' for more.")));
    EXPECT_EQ(Run({QStringLiteral("--items"), QStringLiteral("x"),
                   QStringLiteral("http://a.taobao.com/")}),
              HEADLESS_USAGE);
    EXPECT_EQ(Run({QStringLiteral("--bogus"), QStringLiteral("http://a.taobao.com/")}),
              HEADLESS_USAGE);
    // 0 and 16 lie just outside the range from 1 to 15. The others are no whole number, empty or
    // negative.
    for (const char* threads : {"0", "16", "x", "", "-3", "2.5"})
    {
        // Without this, the message left by an earlier value could satisfy the check for the next
        // one.
        m_err.clear();
        EXPECT_EQ(Run({QStringLiteral("--threads"), QString::fromLatin1(threads),
                       QStringLiteral("http://a.taobao.com/")}),
                  HEADLESS_USAGE)
            << threads;
        EXPECT_TRUE(m_err.contains(QStringLiteral("--threads takes a number from 1 to 15")))
            << threads;
    }
    EXPECT_EQ(m_server.Requests(), 0);
}

// --threads sets the download threads of the run: the pictures of an item
// are fetched that many at a time, and soft.dat keeps the site's own count.
TEST_F(HeadlessTest, ThreadsHoldForTheRunAndLeaveSoftDat)
{
    // Only item 31 is downloaded here, so its page below is the one that needs pictures.
    ServeShopOfTwo();
    QString thumbnails;
    // The gauge notes how many of the wrapped requests are being answered at the same time. Each
    // answer is held for 200 ms so that requests of parallel threads overlap and can be counted.
    ConcurrencyGauge gauge;
    for (int n = 1; n <= 6; ++n)
    {
        const QString picture = QStringLiteral("http://img.example/t%1.jpg").arg(n);
        thumbnails += QStringLiteral("<li><img src=\"%1_60x60.jpg\"></li>").arg(picture);
        m_server.Route(picture.toStdString(),
                       gauge.Wrap(TestHttpServer::Body("picture", "image/jpeg"),
                                  std::chrono::milliseconds(200)));
    }
    ServeGbk("http://item.taobao.com/item.htm?id=31",
             QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/31.js\"}</script><ul "
                            "id=\"J_UlThumb\">%1</ul></html>")
                 .arg(thumbnails));
    // An empty description leaves the six thumbnails as the item's only pictures, which keeps the
    // file count below exact.
    ServeGbk("http://dsc.example/31.js", QStringLiteral("var desc='';"));
    // Read before the run so that the stored thread count can be compared with what is there
    // afterwards.
    ST_SOFTDATA before{};
    LoadSettings(before, AppDir());
    QTemporaryDir save;

    EXPECT_EQ(Run({QStringLiteral("--threads"), QStringLiteral("2"), QStringLiteral("--save"),
                   save.path(), QStringLiteral("--items"), QStringLiteral("1"),
                   QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_DONE)
        << m_err.toStdString();
    // Six pictures for two threads: a peak of 1 would mean they were fetched one after another,
    // and more than 2 that the option was not obeyed.
    EXPECT_EQ(gauge.Highest(), 2);
    // The seven files are the six pictures and pic.xaj, the done record.
    EXPECT_EQ(
        QDir(save.filePath(QStringLiteral("小店/首页女装/围巾"))).entryList(QDir::Files).size(), 7);
    ST_SOFTDATA after{};
    LoadSettings(after, AppDir());
    EXPECT_EQ(after.downSet[kSiteTaobao].nThreads, before.downSet[kSiteTaobao].nThreads);
    // Guards the test itself: were the stored count 2 as well, neither the peak nor the unchanged
    // setting would show that the option had worked.
    EXPECT_NE(after.downSet[kSiteTaobao].nThreads, 2);
}

// --today turns today's mode on for the run on top of what kestrow.ini
// keeps, and --videos the items' main videos; the file stays as it was, and
// each option leaves the other switch as the file has it.
TEST_F(HeadlessTest, TodayAndVideosHoldForTheRunAndLeaveKestrowIni)
{
    const QString ini = ProgramOptionsPath(AppDir());
    // The expected value is true when the file has the switch on or the option is given. The row
    // with "1" and no option shows that leaving the option out does not turn a stored switch off.
    struct Case
    {
        const char* kept; // kestrow.ini's switch; nullptr: no file
        bool given;       // the option
        bool expected;
    } cases[] = {
        {nullptr, false, false}, {nullptr, true, true}, {"0", false, false},
        {"0", true, true},       {"1", false, true},    {"1", true, true},
    };
    // Pointers to members let one loop body test both options. Each row names the switch it sets
    // in the file, the core's flag that must follow, and the other flag, which must not move.
    const struct
    {
        const char* option;
        bool ST_PROGRAMOPTIONS::*kept;
        std::atomic<bool> CVantrelCore::*current;
        std::atomic<bool> CVantrelCore::*other;
    } switches[] = {
        {"--today", &ST_PROGRAMOPTIONS::bTodayPages, &CVantrelCore::m_bTodayPages,
         &CVantrelCore::m_bMainVideos},
        {"--videos", &ST_PROGRAMOPTIONS::bMainVideos, &CVantrelCore::m_bMainVideos,
         &CVantrelCore::m_bTodayPages},
    };
    // Two switches times six cases make twelve passes, each with its own file state and its own
    // core.
    for (const auto& entry : switches)
    {
        const bool bToday = entry.current == &CVantrelCore::m_bTodayPages;
        for (const Case& c : cases)
        {
            // Each pass starts without the file, so a switch saved by the pass before cannot leak
            // into a case that expects no file.
            QFile::remove(ini);
            if (c.kept != nullptr)
            {
                ST_PROGRAMOPTIONS options;
                // Only the switch under test is set. The other keeps its default, which is why its
                // flag is expected to be false in every pass.
                options.*entry.kept = *c.kept == '1';
                ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
            }
            // Taken after saving and before the core is prepared, so the comparison at the end of
            // the pass covers just what the preparation does.
            const QByteArray before = ReadBytes(ini);
            QTextStream err(&m_err);
            CHeadlessPort port(err, false);
            CVantrelCore core(port);
            // The core is prepared directly and not through Run, since its flags have to be read
            // afterwards. The third argument is for today's mode and the fourth for the videos,
            // and at most one of them is true in a pass.
            PrepareHeadlessCore(core, AppDir(), bToday && c.given, !bToday && c.given);
            EXPECT_EQ(core.*entry.current, c.expected)
                << c.kept << ' ' << entry.option << ' ' << c.given;
            EXPECT_FALSE(core.*entry.other) << c.kept << ' ' << entry.option << ' ' << c.given;
            // Neither option may make the core start downloads by itself.
            EXPECT_FALSE(core.m_bAutoDownload);
            // Preparing the core must not create the file either: where none was kept, none may
            // exist afterwards.
            EXPECT_EQ(QFile::exists(ini), c.kept != nullptr);
            EXPECT_EQ(ReadBytes(ini), before);
        }
    }
}

// --pace sets the pace of the sites' hosts for the run on top of the one
// kestrow.ini keeps, and leaves the file as it was; a pace of another name
// is refused before anything is fetched.
TEST_F(HeadlessTest, PaceHoldsForTheRunAndAWrongOneIsRefused)
{
    ServeShopOfTwo();
    const QString ini = ProgramOptionsPath(AppDir());
    // The stored pace is Slow, so a run without --pace has a result that differs from the normal
    // and fast runs before it.
    ST_PROGRAMOPTIONS kept;
    kept.nDataGapMs = DataPaceGapMs(DataPace::Slow);
    kept.nDataJitterMs = DataPaceGapMs(DataPace::Slow);
    ASSERT_TRUE(SaveProgramOptions(kept, AppDir()));
    const QByteArray before = ReadBytes(ini);
    // Runs only list the shop, which is enough to set the pace and spares the item pages.
    const auto runAt = [this](QStringList pace)
    {
        return Run(pace + QStringList{QStringLiteral("--list-only"),
                                      QStringLiteral("http://shop3.taobao.com/")});
    };
    // The pacing is shared by the whole process and outlasts a run, so the pace a run has set can
    // still be read here. Gap and jitter are turned back into the named pace they stand for.
    const auto paceNow = []
    {
        const ST_PACE pace = SharedHostPacing()->Pace();
        return DataPaceOf(static_cast<int>(pace.gap.count()),
                          static_cast<int>(pace.jitter.count()));
    };
    // Neighbouring rows differ, so each run has to change the pace to pass and cannot profit from
    // the one before. "Slow" with a capital shows that the case of the letters does not matter.
    const struct
    {
        const char* value;
        DataPace expected;
    } good[] = {
        {"fast", DataPace::Fast},
        {"normal", DataPace::Normal},
        {"Slow", DataPace::Slow},
        {"fast", DataPace::Fast},
    };
    for (const auto& c : good)
    {
        EXPECT_EQ(runAt({QStringLiteral("--pace"), QString::fromLatin1(c.value)}), HEADLESS_DONE)
            << c.value << m_err.toStdString();
        EXPECT_EQ(paceNow(), c.expected) << c.value;
    }
    // The value may also be joined to the option with an equals sign.
    EXPECT_EQ(runAt({QStringLiteral("--pace=normal")}), HEADLESS_DONE);
    EXPECT_EQ(paceNow(), DataPace::Normal);
    // Without the option the stored Slow applies again, although the run before left Normal in the
    // shared pacing. Each run therefore sets the pace anew.
    EXPECT_EQ(runAt({}), HEADLESS_DONE);
    EXPECT_EQ(paceNow(), DataPace::Slow);
    EXPECT_EQ(ReadBytes(ini), before);

    // The runs above have already made requests, so the refused ones are measured against this
    // count and not against zero.
    const int requests = m_server.Requests();
    // Names have to match as a whole: two valid ones joined by a comma are refused too. The last
    // value is outside Latin-1, hence fromUtf8 below.
    for (const char* value : {"", "medium", "3", "slow,fast", "慢"})
    {
        EXPECT_EQ(runAt({QStringLiteral("--pace"), QString::fromUtf8(value)}), HEADLESS_USAGE)
            << value;
        EXPECT_TRUE(m_err.contains(QStringLiteral("--pace takes slow, normal or fast"))) << value;
    }
    EXPECT_EQ(m_server.Requests(), requests);
    // The shared pacing would carry the last run's pace into later tests of the same process, so
    // it is set back to a default one.
    SetHostPace({});
}

// Checks the way through the command line, where the test of the switches above calls the
// preparation directly. With --list-only the listing must be the same under either option.
TEST_F(HeadlessTest, TodayAndVideosAreOptionsOfTheRun)
{
    ServeShopOfTwo();
    for (const char* option : {"--today", "--videos"})
    {
        EXPECT_EQ(Run({QString::fromLatin1(option), QStringLiteral("--list-only"),
                       QStringLiteral("http://shop3.taobao.com/")}),
                  HEADLESS_DONE)
            << option << m_err.toStdString();
        // Compared whole in both passes, so m_out must hold the output of the latest run alone.
        EXPECT_EQ(m_out, QStringLiteral("0001\t围巾\thttp://item.taobao.com/item.htm?id=31\n"
                                        "0002\t手套\thttp://item.taobao.com/item.htm?id=32\n"))
            << option;
        EXPECT_FALSE(QFile::exists(ProgramOptionsPath(AppDir()))) << option;
    }
}

TEST_F(HeadlessTest, ListOnlyPrintsOneLinePerItem)
{
    ServeShopOfTwo();
    EXPECT_EQ(Run({QStringLiteral("--list-only"), QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_DONE);
    // Each line is the four-digit position, the name and the address, parted by tabs. Status lines
    // go to m_err, which leaves this output clean enough for another program to read.
    EXPECT_EQ(m_out, QStringLiteral("0001\t围巾\thttp://item.taobao.com/item.htm?id=31\n"
                                    "0002\t手套\thttp://item.taobao.com/item.htm?id=32\n"));
    EXPECT_TRUE(m_err.contains(QStringLiteral("获取相册列表完成，共2个")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("soft.dat"))));
}

// The shop's page is read without fault but reports no items. A run that ends with an empty list
// still does not count as done.
TEST_F(HeadlessTest, NothingFoundIsAProblem)
{
    ServeGbk("http://shop4.taobao.com/?search=y&viewType=grid&pageNum=1",
             QStringLiteral("<html>很抱歉，搜索到“<em>0</em>”个宝贝</html>"));
    EXPECT_EQ(Run({QStringLiteral("--list-only"), QStringLiteral("http://shop4.taobao.com/")}),
              HEADLESS_PROBLEM);
    EXPECT_TRUE(m_out.isEmpty());
    EXPECT_TRUE(m_err.contains(QStringLiteral("没有获取到淘宝宝贝")));
}

// A listing that could not be read is a problem, and the run's last line
// says why nothing was listed.
TEST_F(HeadlessTest, AListingThatCouldNotBeReadEndsWithItsReason)
{
    // The cases fail for different causes: the first proxy is an address that refuses connections,
    // the second is the test server itself, but the address asked for is https. Each must show its
    // own reason in the end line.
    const struct
    {
        QByteArray proxy;
        const char* address;
        QString reason;
    } cases[] = {
        {RefusedAddress(QString()).toUtf8(), "http://shop9.taobao.com/",
         QStringLiteral("无法连接")},
        {m_server.Url("").toUtf8(), "https://shop9.taobao.com/",
         CipherText(kStoredAddressMessage, CIPHER_DECIPHER)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        // Has to be set before Run, as it decides where the requests of this case go.
        qputenv("http_proxy", c.proxy);
        EXPECT_EQ(Run({QStringLiteral("--list-only"), QString::fromLatin1(c.address)}),
                  HEADLESS_PROBLEM);
        EXPECT_TRUE(m_out.isEmpty());
        // Trimming removes the closing line break, after which the last piece of the split would
        // be an empty string.
        EXPECT_EQ(m_err.trimmed().split(u'\n').last(),
                  QStringLiteral("获取相册列表失败：") + c.reason);
    }
}

// A list cut short is printed or downloaded as far as it was read, and the
// run ends as a problem.
TEST_F(HeadlessTest, AListCutShortIsHandledAndIsAProblem)
{
    // The true at the end promises a further page, but page 2 has no route, so the list ends after
    // two items with the message that the page does not exist.
    ServeGbk("http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("31"), QStringLiteral("围巾"), QStringLiteral("5")},
                          {QStringLiteral("32"), QStringLiteral("手套"), QStringLiteral("6")}},
                         true));
    ServeGlovesPictures();
    const QString cut = QStringLiteral("相册列表不完整，共2个；第2页无法获取：页面不存在");

    EXPECT_EQ(Run({QStringLiteral("--list-only"), QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_PROBLEM);
    // The items already read are printed as usual. Only the status and the message tell a script
    // that the list is not whole.
    EXPECT_EQ(m_out, QStringLiteral("0001\t围巾\thttp://item.taobao.com/item.htm?id=31\n"
                                    "0002\t手套\thttp://item.taobao.com/item.htm?id=32\n"));
    EXPECT_TRUE(m_err.contains(cut)) << m_err.toStdString();

    // The second run picks item 2, which lies within the part that was read, so the number is
    // accepted and the item downloaded.
    QTemporaryDir save;
    EXPECT_EQ(Run({QStringLiteral("--save"), save.path(), QStringLiteral("--items"),
                   QStringLiteral("2"), QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_PROBLEM);
    EXPECT_TRUE(m_err.contains(cut)) << m_err.toStdString();
    EXPECT_TRUE(QFile::exists(save.filePath(QStringLiteral("小店/首页女装/手套/主图_1.jpg"))));
    // The download itself completes, yet the status above is a problem: the broken list decides it
    // even when every chosen item was stored.
    EXPECT_TRUE(m_err.contains(QStringLiteral("下载完毕")));
}

// SIGINT and SIGTERM stop a run as the stop button does: the picture under
// way ends, no other starts, no part file stays, the item that was not
// stored whole gets no done record; the run ends with 128 and the signal's
// number once the job has cleaned up.
TEST_F(HeadlessTest, ASignalStopsTheRunAsTheStopButtonDoes)
{
    ServeShopOfTwo();
    ServeGlovesPictures();
    // Item 31 gets two main pictures, so there is a second one that a stopped run must leave
    // alone.
    ServeGbk("http://item.taobao.com/item.htm?id=31",
             QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/31.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img "
                            "src=\"http://img.example/s1.jpg_60x60.jpg\"></li><li><img "
                            "src=\"http://img.example/s2.jpg_60x60.jpg\"></li></ul></html>"));
    ServeGbk("http://dsc.example/31.js", QStringLiteral("var desc='';"));
    // This picture can be fetched, so its absence later comes from the stop and not from a missing
    // route.
    m_server.Route("http://img.example/s2.jpg", TestHttpServer::Body("scarf 2", "image/jpeg"));
    for (const int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(signal);
        // The handler below refers to this variable, which ends with the pass. The next pass
        // routes s1.jpg anew, and the run after the loop does not get as far as that picture.
        std::atomic<bool> sent{false};
        m_server.Route("http://img.example/s1.jpg",
                       [&sent, signal](const httplib::Request& request, httplib::Response& response)
                       {
                           // Sent from within the answer, so the signal arrives while the picture
                           // is under way, and the exchange limits it to one. The run shares this
                           // process and must be catching the signal by now, as its default action
                           // would end the test program.
                           if (!sent.exchange(true))
                               kill(getpid(), signal);
                           TestHttpServer::Body(std::string(4000, 's'), "image/jpeg")(request,
                                                                                      response);
                       });
        QTemporaryDir save;
        // With one thread the second picture cannot already be under way when the signal comes.
        // The expected status is 130 for SIGINT, which is 2, and 143 for SIGTERM, which is 15.
        EXPECT_EQ(Run({QStringLiteral("--save"), save.path(), QStringLiteral("--threads"),
                       QStringLiteral("1"), QStringLiteral("http://shop3.taobao.com/")}),
                  128 + signal)
            << m_err.toStdString();
        const QString scarf = save.filePath(QStringLiteral("小店/首页女装/围巾/"));
        EXPECT_FALSE(QFile::exists(scarf + QStringLiteral("pic.xaj")));
        EXPECT_FALSE(QFile::exists(scarf + QStringLiteral("主图_2.jpg")));
        // The picture belongs to item 32, the next one in the list: the stop ends the whole job,
        // not just the current item.
        EXPECT_EQ(m_server.Requests("http://img.example/g.jpg"), 0);
        // Hidden files are included so that a part file with a leading dot would be found as well.
        QDirIterator files(save.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            EXPECT_FALSE(files.next().endsWith(u".part"));
        EXPECT_TRUE(m_err.contains(QStringLiteral("下载已终止")));
    }

    // A signal while the list is read ends the run without a download.
    m_server.Route("http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       kill(getpid(), SIGTERM);
                       TestHttpServer::Body(Std(WideToGbk(ListingPage({}, false))),
                                            "text/html; charset=GBK")(request, response);
                   });
    // The passes above have already asked for this page, so the check is that the count stays the
    // same, not that it is zero.
    const int pagesBefore = m_server.Requests("http://item.taobao.com/item.htm?id=31");
    EXPECT_EQ(Run({QStringLiteral("http://shop3.taobao.com/")}), 128 + SIGTERM);
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=31"), pagesBefore);
}

TEST_F(HeadlessTest, DownloadsTheChosenItemsIntoTheSavePath)
{
    ServeShopOfTwo();
    ServeGlovesPictures();
    QTemporaryDir save;

    EXPECT_EQ(Run({QStringLiteral("--save"), save.path(), QStringLiteral("--items"),
                   QStringLiteral("2"), QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_DONE)
        << m_err.toStdString();
    // The item's own folder, named after its title, lies below the folders of the shop and the
    // listing.
    const QDir folder(save.filePath(QStringLiteral("小店/首页女装/手套")));
    // Sorted by name, so the expected order is fixed: the Latin name comes first, then 主 before 描.
    // The list is exact, so a stray file would fail the test too.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("pic.xaj"), QStringLiteral("主图_1.jpg"),
                           QStringLiteral("描述_1.jpg")}));
    QFile main(folder.filePath(QStringLiteral("主图_1.jpg")));
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    EXPECT_EQ(main.readAll(), QByteArray("main"));
    // Item 31 was listed but not chosen, so not even its page may be fetched.
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=31"), 0);
    // The count covers both kinds of picture, one main and one from the description.
    EXPECT_TRUE(m_err.contains(QStringLiteral("已下载2/2......")));
    EXPECT_TRUE(m_err.contains(QStringLiteral("下载完毕")));
    // A download writes nothing to the standard output, which is kept for --list-only.
    EXPECT_TRUE(m_out.isEmpty());
}

// A picture that failed in transfer ends the run with status 1 and an end
// line that says so; the item keeps no done record, and the next run, with
// the picture back, completes it and ends with status 0.
TEST_F(HeadlessTest, APictureLostInTransferEndsTheRunWithStatusOne)
{
    ServeShopOfTwo();
    ServeGlovesPictures();
    // Must come after ServeGlovesPictures, whose working route for this picture it replaces with
    // an answer that breaks off.
    m_server.Route("http://img.example/gd.jpg",
                   TestHttpServer::Truncated(std::string(4000, 'd'), 4000, 1500));
    QTemporaryDir save;
    // Kept in a variable since both runs need the same arguments: the second has to find what the
    // first left in the same folder.
    const QStringList arguments{QStringLiteral("--save"), save.path(), QStringLiteral("--items"),
                                QStringLiteral("2"), QStringLiteral("http://shop3.taobao.com/")};
    EXPECT_EQ(Run(arguments), HEADLESS_PROBLEM) << m_err.toStdString();
    const QDir folder(save.filePath(QStringLiteral("小店/首页女装/手套")));
    // The picture that arrived whole stays, while the broken one leaves no file behind. Without
    // pic.xaj the next run will not take the item for finished.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("主图_1.jpg")});
    EXPECT_TRUE(m_err.contains(
        QStringLiteral("下载未完成：已保存0个图集，1张图片；1个图集失败（网络中断）")))
        << m_err.toStdString();

    m_server.Route("http://img.example/gd.jpg", TestHttpServer::Body("desc", "image/jpeg"));
    // Clears the first run's messages, so the end line checked below can only come from the
    // second.
    m_err.clear();
    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    EXPECT_TRUE(folder.exists(QStringLiteral("pic.xaj")));
    // The line counts both pictures of the item, although the main one was in the folder before
    // this run began.
    EXPECT_TRUE(m_err.contains(QStringLiteral("下载完毕：已保存1个图集，2张图片")));
}

// The language of a run: --lang, else KESTROW_LANG, else kestrow.ini. In
// English the status lines and the bar's count read English; the folders,
// the pictures' names and the side files stay as they are in Chinese.
TEST_F(HeadlessTest, TheRunSpeaksTheLanguageItIsGiven)
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are declared before it and outlive it.
    int argc = 1;
    char name[] = "cli_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    ServeShopOfTwo();
    ServeGlovesPictures();
    // Rows with several sources set show the order: "zh" as option beats "en" in both other
    // places, and "zh" in the environment beats "en" in the file. With nothing set the run speaks
    // Chinese.
    const struct
    {
        const char* option;      // --lang's value; nullptr: none
        const char* environment; // KESTROW_LANG; nullptr: unset
        const char* stored;      // kestrow.ini's language; nullptr: none
        bool bEnglish;
    } cases[] = {
        {"en", nullptr, nullptr, true}, {nullptr, "en", nullptr, true},
        {nullptr, nullptr, "en", true}, {"zh", "en", "en", false},
        {nullptr, "zh", "en", false},   {nullptr, nullptr, nullptr, false},
    };
    for (const auto& c : cases)
    {
        const std::string trace = std::string(c.option ? c.option : "-") + " " +
                                  (c.environment ? c.environment : "-") + " " +
                                  (c.stored ? c.stored : "-");
        // Saved in every pass, even when the row stores no language, so that the one from an
        // earlier pass is overwritten by the default.
        ST_PROGRAMOPTIONS stored;
        if (c.stored)
            stored.uiLanguage = *UiLanguageNamed(QString::fromLatin1(c.stored));
        ASSERT_TRUE(SaveProgramOptions(stored, m_dir.path() + QLatin1Char('/')));
        // The variable belongs to the process and would last into the next pass, so a row without
        // it has to remove it.
        if (c.environment)
            qputenv("KESTROW_LANG", c.environment);
        else
            qunsetenv("KESTROW_LANG");
        QStringList arguments;
        if (c.option)
            arguments << QStringLiteral("--lang") << QString::fromLatin1(c.option);
        QTemporaryDir save;
        EXPECT_EQ(Run(arguments + QStringList{QStringLiteral("--save"), save.path(),
                                              QStringLiteral("--items"), QStringLiteral("2"),
                                              QStringLiteral("http://shop3.taobao.com/")}),
                  HEADLESS_DONE)
            << trace << m_err.toStdString();
        // Comparing with the flag checks both directions: the English line must be there in
        // English runs and missing in Chinese ones.
        EXPECT_EQ(m_err.contains(QStringLiteral("Downloaded 2/2......")), c.bEnglish) << trace;
        EXPECT_EQ(m_err.contains(QStringLiteral("Download complete")), c.bEnglish) << trace;
        EXPECT_EQ(m_err.contains(QStringLiteral("下载完毕")), !c.bEnglish) << trace;
        // The same names are expected in every row. Were they translated, a run in another
        // language would not find the folders and records of an earlier one.
        const QDir folder(save.filePath(QStringLiteral("小店/首页女装/手套")));
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("pic.xaj"), QStringLiteral("主图_1.jpg"),
                               QStringLiteral("描述_1.jpg")}))
            << trace;
    }
    // Later tests expect Chinese messages and would otherwise inherit the variable.
    qunsetenv("KESTROW_LANG");
    EXPECT_EQ(Run({QStringLiteral("--lang"), QStringLiteral("fr"),
                   QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_USAGE);
    EXPECT_TRUE(m_err.contains(QStringLiteral("--lang takes zh or en")));
}

// Pictures a full disk refused make the run a problem, and the count is told.
TEST_F(HeadlessTest, PicturesThatCouldNotBeStoredAreAProblem)
{
    CSmallDisk disk(8);
    // Where mounting is not allowed the test is skipped, not failed, as nothing about the run can
    // be concluded.
    if (!disk.IsReady())
        GTEST_SKIP() << "mounting a small file system needs the right to mount";
    ServeShopOfTwo();
    // Two main pictures and no description, so the count of refused pictures can only be 1 or 2.
    ServeGbk("http://item.taobao.com/item.htm?id=32",
             QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/32.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img src=\"http://img.example/g1.jpg_60x60.jpg\">"
                            "</li><li><img src=\"http://img.example/g2.jpg_60x60.jpg\"></li></ul>"
                            "</html>"));
    ServeGbk("http://dsc.example/32.js", QStringLiteral("var desc='';"));
    for (const char* address : {"http://img.example/g1.jpg", "http://img.example/g2.jpg"})
        m_server.Route(address, TestHttpServer::Body(std::string(6000, 'g'), "image/jpeg"));

    EXPECT_EQ(Run({QStringLiteral("--save"), disk.Path(), QStringLiteral("--items"),
                   QStringLiteral("2"), QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_PROBLEM)
        << m_err.toStdString();
    // Both pictures are written at once, so the disk may refuse either or both.
    EXPECT_TRUE(m_err.contains(
        QRegularExpression(QStringLiteral("\\n[12] pictures could not be stored\\n"))))
        << m_err.toStdString();
    // Besides the count, the reason has to be told: the disk has no room left.
    EXPECT_TRUE(m_err.contains(QStringLiteral("磁盘空间不足"))) << m_err.toStdString();
    // An item with a refused picture must not be recorded as done, or a later run with room on the
    // disk would pass over it.
    EXPECT_FALSE(QFile::exists(disk.Path() + QStringLiteral("小店/首页女装/手套/pic.xaj")));
}

// Page and description are both read without fault but hold no picture. The item counts as failed
// and the run as a problem, so an empty result is not mistaken for success.
TEST_F(HeadlessTest, ADownloadThatFindsNoPictureIsAProblem)
{
    ServeShopOfTwo();
    ServeGbk("http://item.taobao.com/item.htm?id=32",
             QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/32.js\"}</script><ul "
                            "id=\"J_UlThumb\"></ul></html>"));
    ServeGbk("http://dsc.example/32.js", QStringLiteral("var desc='<p>text only</p>';"));
    QTemporaryDir save;

    EXPECT_EQ(Run({QStringLiteral("--save"), save.path(), QStringLiteral("--items"),
                   QStringLiteral("2"), QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_PROBLEM)
        << m_err.toStdString();
    // The page was read, and just once: finding no picture is a result and does not lead to
    // another try.
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=32"), 1);
    EXPECT_TRUE(m_err.contains(
        QStringLiteral("下载未完成：已保存0个图集，0张图片；1个图集失败（没有找到图片）")))
        << m_err.toStdString();
}

// Lists for a download manager are all such a download stores.
TEST_F(HeadlessTest, ADownloadManagerListIsNoProblem)
{
    {
        // The mode is switched on in the stored settings, so it must be saved before Run. Loading
        // first and adding the flag with OR leaves the other settings as they were.
        ST_SOFTDATA settings{};
        LoadSettings(settings, AppDir());
        settings.saveSet[kSiteTaobao].wFlags |= SAVE_THUNDERONLY;
        ASSERT_TRUE(SaveSettings(settings, AppDir()));
    }
    // The shop has item 32 alone here, so the run needs no --items to pick it.
    ServeGbk(
        "http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
        ListingPage({{QStringLiteral("32"), QStringLiteral("手套"), QStringLiteral("6")}}, false));
    ServeGbk("http://item.taobao.com/item.htm?id=32",
             QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/32.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img "
                            "src=\"http://img.example/g.jpg_60x60.jpg\"></li></ul></html>"));
    ServeGbk("http://dsc.example/32.js", QStringLiteral("var desc='<p>text only</p>';"));
    QTemporaryDir save;

    EXPECT_EQ(
        Run({QStringLiteral("--save"), save.path(), QStringLiteral("http://shop3.taobao.com/")}),
        HEADLESS_DONE)
        << m_err.toStdString();
    const QDir folder(save.filePath(QStringLiteral("小店/首页女装/手套")));
    // The list, named after the item, is the only file: there is no picture and no done record.
    // The status is still done, unlike in the test above where nothing was stored at all.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("手套.lst")});
    // The picture's address goes into the list for another program, so the run itself must not
    // fetch it.
    EXPECT_EQ(m_server.Requests("http://img.example/g.jpg"), 0);
}

TEST_F(HeadlessTest, ItemNumbersBeyondTheListAreRefused)
{
    ServeGbk(
        "http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
        ListingPage({{QStringLiteral("31"), QStringLiteral("围巾"), QStringLiteral("5")}}, false));
    // Item 1 exists and item 4 does not. One wrong number refuses the whole request, so item 1 is
    // not downloaded either. This can only be found out once the list is read, yet it ends with
    // the usage status.
    EXPECT_EQ(Run({QStringLiteral("--items"), QStringLiteral("1,4"),
                   QStringLiteral("http://shop3.taobao.com/")}),
              HEADLESS_USAGE);
    EXPECT_TRUE(m_err.contains(QStringLiteral("the list has no item 4")));
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=31"), 0);
}

// The address is that of an item, not of a shop, so the list has this one entry.
TEST_F(HeadlessTest, AListOfOneItemIsNotDownloadedWithListOnly)
{
    m_server.Route(
        "http://item.taobao.com/item.htm?id=42",
        TestHttpServer::Body(Std(WideToGbk(u"<html><head><title>ABC-淘宝网</title><script>"
                                           u"{\"sellerNickName\":'%E5%BA%97',descUrl:\"http://dsc."
                                           u"example/42.js\"}</script>")),
                             "text/html; charset=GBK"));
    EXPECT_EQ(Run({QStringLiteral("--list-only"),
                   QStringLiteral("http://item.taobao.com/item.htm?id=42")}),
              HEADLESS_DONE);
    // The page is read once to build the list. The description script is needed only for a
    // download, so no request for it shows that none was begun.
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=42"), 1);
    EXPECT_EQ(m_server.Requests("http://dsc.example/42.js"), 0);
}

} // namespace
