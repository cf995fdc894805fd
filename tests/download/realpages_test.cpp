// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itempagereader.h"
#include "download/itempagefetch.h"
#include "download/offerpagereader.h"
#include "list/offerlistreader.h"
#include "list/shoplistreader.h"
#include "tests/download/downloadtestfixture.h"
#include "tests/support/httpsshops.h"
#include "text/pageforms.h"

namespace
{

// The message shown when a page cannot be read. Yield expects exactly this text, once, for each
// refused page.
const QString kReadError =
    QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");

// The saved files are served as raw bytes, so the type sent along has to name the encoding each
// file was saved in.
const char* const kGbk = "text/html; charset=GBK";
const char* const kUtf8 = "text/html; charset=utf-8";

// The description document a real item names, as the test serves it: two
// pictures.
const QString kDescriptionStub =
    QStringLiteral("var desc='<img src=\"https://img.alicdn.com/d1.jpg\"><img "
                   "src=\"https://img.alicdn.com/d2.jpg\">';");

// What a real page yields in one mode: items for a listing; main pictures and
// description pictures for an item or offer page (-1: the page was refused,
// its text went to log.err and the user was told).
struct ST_YIELD
{
    // Counts the names that begin with "主图_", or is -1 for a refused page, in which case
    // nDescription is 0.
    int nMain;
    int nDescription;
};

struct ST_REALPAGE
{
    const char* file;
    const char* contentType;
    // Where the page names its description document ("" for none), and
    // which real document is served there ("" for the two-picture stub).
    const char* descriptionAddress;
    const char* descriptionFile;
    // The yield expected with m_bTodayPages off; the next field is for the same page with it on.
    ST_YIELD older;
    ST_YIELD today;
};

// A description count of 2 comes from the stub's two pictures. The last page names no description
// document and so expects 0 there. Where the older mode gives -1, the whole page is refused and
// not even its main pictures are kept.
const ST_REALPAGE kItemPages[] = {
    {"taobao-item-1.html",
     kGbk,
     "https://dsc.taobaocdn.com/i2/560/490/561495525977/TB1_Du5eAfb_uJkHFNR8qw3vpla.desc%7Cvar%"
     "5Edesc%3Bsign%5Ed4b25aadf1b0b48de565d34b3a0d3f95%3Blang%5Egbk%3Bt%5E1516958426",
     "",
     {-1, 0},
     {6, 2}},
    {"taobao-item-2.html",
     kUtf8,
     "https://dsc.taobaocdn.com/i5/531/421/538429031287/TB12L0BRXXXXXX9XFXX8qtpFXlX.desc%7Cvar%"
     "5Edesc%3Bsign%5E4d120e28984929e8cfaa0e146258d6cf%3Blang%5Egbk%3Bt%5E1494327202",
     "",
     {-1, 0},
     {1, 2}},
    {"taobao-item-2020-1.html",
     kUtf8,
     "https://dscnew.taobao.com/i1/560/280/562283240178/TB1anp2zSf2gK0jSZFP8qtsopla.desc%7Cvar%"
     "5Edesc%3Bsign%5E7c3a3b929433f6889231d494897cc7af%3Blang%5Egbk%3Bt%5E1592531667",
     "",
     {-1, 0},
     {5, 2}},
    {"tmall-item-1.html",
     kUtf8,
     "http://dsc.taobaocdn.com/i2/440/890/44089553661/TB1ITeqHpXXXXa.XFXX8qtpFXXX.desc%7Cvar%"
     "5Edesc%3Bsign%5E55451aa3da448cf17a1bcf8b0afd9232%3Blang%5Egbk%3Bt%5E1426774313",
     "",
     {5, 2},
     {5, 2}},
    {"tmall-item-2.html",
     kUtf8,
     "https://dscnew.taobao.com/i4/600/251/605258110430/TB1iwlabnM11u4jSZPx8quhcXla.desc%7Cvar%"
     "5Edesc%3Bsign%5Ec128cfc683a27360464f3b943a484bd4%3Blang%5Egbk%3Bt%5E1594189090",
     "",
     {-1, 0},
     {5, 2}},
    {"tmall-item-2025-1.html", kUtf8, "", "", {-1, 0}, {3, 0}},
};

// The 1688 offers; the real description document stands in for the first
// offer's own, which was not saved.
const ST_REALPAGE kOfferPages[] = {
    {"1688-offer-1.html",
     kGbk,
     "https://img.alicdn.com/tfscom/TB1tct6xVYqK1RjSZLeXXbXppXa",
     "1688-desc-2025-1.js",
     {0, 11},
     {11, 11}},
    {"1688-offer-2.html",
     kGbk,
     "https://img.alicdn.com/tfscom/TB1yzC9kfb2gK0jSZK9XXaEgFXa",
     "",
     {0, 2},
     {11, 2}},
    {"1688-offer-2025-1.html",
     kUtf8,
     "https://itemcdn.tmall.com/1688offer/icoss3467382834d6c537f06e19a9e2",
     "1688-desc-2025-1.js",
     {-1, 0},
     {13, 11}},
};

class RealPagesTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The HTTPS server was already started with the member
        // m_https, so its error can be checked here before a test serves anything.
        DownloadTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    }

    // Serves a real file at an address, on the server of its scheme.
    void ServeReal(const std::string& address, const char* file, const char* contentType)
    {
        Server(address).Route(
            address,
            TestHttpServer::Body(Std(ReadRealPage(QString::fromLatin1(file))), contentType));
    }
    TestHttpServer& Server(const std::string& address)
    {
        // rfind with position 0 can match only at the start, which makes it a prefix test. Other
        // addresses go to the fixture's plain HTTP server.
        return address.rfind("https://", 0) == 0 ? m_https.Server() : m_server;
    }

    // Reads one real item or offer page in one mode and says what it yielded.
    template <typename Read>
    ST_YIELD Yield(const ST_REALPAGE& page, const std::string& pageAddress, bool today, Read read)
    {
        // One fixture reads many pages in both modes, so the list, the task and log.err are
        // cleared and the job is set running again before each page. Leftovers would be counted as
        // this page's yield.
        FreeListRecords(m_core.m_itemList);
        ResetTask();
        // The port keeps the messages of earlier pages, so only those added after this point are
        // judged.
        const qsizetype messagesBefore = m_port.Messages().size();
        // The file's existence is the sign of a refused page further down, so one left from the
        // page before has to go first.
        QFile::remove(AppDir() + QStringLiteral("log.err"));
        m_core.m_bTodayPages = today;
        m_core.m_nDownState = JOB_RUNNING;
        // Both the page and its description document have to be in place before read runs, since
        // the reader fetches them during that call.
        ServeReal(pageAddress, page.file, page.contentType);
        const std::string description = page.descriptionAddress;
        if (!description.empty())
        {
            if (*page.descriptionFile != '\0')
                ServeReal(description, page.descriptionFile,
                          "application/javascript; charset=utf-8");
            else
                Server(description)
                    .Route(description, TestHttpServer::Body(Std(WideToGbk(kDescriptionStub)),
                                                             "text/html; charset=GBK"));
        }
        const int item = AddItem(QString::fromStdString(pageAddress), QStringLiteral("real"));
        read(item);
        // A refused page has to tell the user exactly once and leave no picture behind; only then
        // does -1 stand for a clean refusal.
        if (QFile::exists(AppDir() + QStringLiteral("log.err")))
        {
            EXPECT_EQ(ToldSince(messagesBefore), QStringList{kReadError});
            EXPECT_TRUE(m_task.arrUrls.isEmpty());
            return {-1, 0};
        }
        EXPECT_EQ(m_port.Messages().size(), messagesBefore);
        ST_YIELD yield{0, 0};
        // The conditional picks which counter is raised: "主图_1" counts as a main picture, and any
        // other name as a description picture.
        for (const QString& name : m_task.arrNames)
            (name.startsWith(u"主图_") ? yield.nMain : yield.nDescription) += 1;
        // Pages may give addresses without a scheme, such as "//host/a.jpg"; the reader has to
        // complete them before they enter the task.
        for (const QString& address : m_task.arrUrls)
            EXPECT_TRUE(address.startsWith(u"http://") || address.startsWith(u"https://"))
                << address.toStdString();
        return yield;
    }

    // The initializer uses m_appDir from the base class, which is constructed before this member.
    HttpsShops m_https{m_appDir.path(), {QStringLiteral("img.example")}};
};

void ExpectYield(const ST_YIELD& found, const ST_YIELD& expected, const char* file, bool today)
{
    // Two separate non-fatal checks, so one run reports both counts for every page and mode; the
    // text added names the file and the mode that failed.
    EXPECT_EQ(found.nMain, expected.nMain) << file << (today ? " today" : " older");
    EXPECT_EQ(found.nDescription, expected.nDescription) << file << (today ? " today" : " older");
}

TEST_F(RealPagesTest, ItemPagesInBothModes)
{
    for (const ST_REALPAGE& page : kItemPages)
    {
        for (const bool today : {false, true})
        {
            const ST_YIELD found = Yield(page, "http://item.taobao.com/item.htm?id=7", today,
                                         [this](int item)
                                         {
                                             // A new fetch object for each page and mode, so that
                                             // nothing it holds from the previous reading, made at
                                             // the same address, can be used again.
                                             CItemPageFetch pages(nullptr, nullptr);
                                             // Set here and not earlier because Yield resets the
                                             // task and only then adds the item whose index it
                                             // passes in.
                                             m_task.nItem = item;
                                             ReadItemPage(NewRun(), pages, m_task);
                                         });
            ExpectYield(found, today ? page.today : page.older, page.file, today);
        }
    }
}

TEST_F(RealPagesTest, OfferPagesInBothModes)
{
    // Set once for the whole test: the offers are read as items of list type 2, and Yield does not
    // change the type.
    m_core.m_nListType = 2;
    for (const ST_REALPAGE& page : kOfferPages)
    {
        for (const bool today : {false, true})
        {
            // Yield does not clear this text, so it is emptied before each reading to keep one
            // offer's information out of the next.
            m_core.m_strItemInfo.Set({});
            const ST_YIELD found = Yield(page, "http://detail.1688.com/offer/7.html", today,
                                         [this](int item)
                                         {
                                             CItemPageFetch pages(nullptr, nullptr);
                                             m_task.nItem = item;
                                             ReadOfferPage(NewRun(), pages, m_task);
                                         });
            ExpectYield(found, today ? page.today : page.older, page.file, today);
        }
    }
}

} // namespace
