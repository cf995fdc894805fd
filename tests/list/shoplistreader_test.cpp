// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/shoplistreader.h"

#include <QFile>

#include "tests/list/listtestfixture.h"
#include "tests/support/quickpace.h"
#include "text/pageforms.h"

namespace
{

// Reads made-up and saved shop listing pages from the test server and checks what the reader
// leaves behind. A test puts GBK pages at kBase plus a page number, calls Read(), and then looks
// at the records in m_core, the texts and messages in m_port, the request counts of m_server or a
// dump file. The pages must be in place before Read(), and a test that reads more than once frees
// the records in between, so that its counts start from zero.
const std::string kBase = "http://shop7.taobao.com/?search=y&viewType=grid&pageNum=";
// The reader gets this short address and adds viewType and pageNum itself, so kBase must begin
// with the same text for the served pages to be found.
const QString kAddress = QStringLiteral("http://shop7.taobao.com/?search=y");

class ShopListReaderTest : public ListTest
{
protected:
    // The page forms are built from m_bTodayPages at each call, so a test sets that flag before
    // reading.
    void Read() { ShopListReader(kAddress, m_core, CPageForms(m_core.m_bTodayPages)); }
    // Each page holds exactly one item, so the number of records equals the number of pages read.
    QString Page(int n, bool next) const
    {
        return ListingPage(
            {{QString::number(n), QStringLiteral("宝贝%1").arg(n), QStringLiteral("1")}}, next);
    }
};

// Page 3 keeps its next-page link in each case, so only the added text can end the loop there;
// page 4 has no link and ends the case that adds nothing.
TEST_F(ShopListReaderTest, EachEndTestStopsThePageLoop)
{
    struct Case
    {
        QString lastPageExtra; // added to page 3, which still has the next-page link
        bool stopsAtThree;
    } cases[] = {
        {QStringLiteral("<span>没有下一页</span>"), true},
        {QStringLiteral("<a class=\"disable\">下一页</a>"), true},
        {QString(), false},
    };
    for (const Case& c : cases)
    {
        FreeListRecords(m_core.m_itemList);
        for (int page = 1; page <= 4; ++page)
            ServeGbk(kBase + std::to_string(page),
                     Page(page, page < 4) + (page == 3 ? c.lastPageExtra : QString()));
        Read();
        EXPECT_EQ(m_core.m_itemList.Count(), c.stopsAtThree ? 3 : 4)
            << c.lastPageExtra.toStdString();
    }
    // A page without the next-page link is the last one.
    FreeListRecords(m_core.m_itemList);
    ServeGbk(kBase + "1", Page(1, false));
    // The cases above have already asked for page 2, so the count is compared with this one and
    // not with zero.
    const int before = m_server.Requests(kBase + "2");
    Read();
    EXPECT_EQ(m_core.m_itemList.Count(), 1);
    EXPECT_EQ(m_server.Requests(kBase + "2"), before);
}

// Five blocks are on the page and three become records, ids 1, 9 and 10, in page order.
TEST_F(ShopListReaderTest, ReadsTheFieldsOfEachItem)
{
    QString page = ListingPage(
        {{QStringLiteral("1"), QStringLiteral("红色 &amp; 蓝色"), QStringLiteral("35")}}, false);
    // Blocks without a link or without a name add nothing and do not end the page.
    page.replace(
        QStringLiteral("<form>"),
        QStringLiteral("<dl class=\"item \"><a href=\"\">no link</a></dl>"
                       "<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id=8\"><a "
                       "class=\"item-name\" href=\"x\"></a></dl>"
                       "<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id=9\"><img "
                       "src=\"http://img.example/9.jpg\"><a class=\"item-name\" href=\"x\">九</a>"
                       "<em>1.5万</em></dl>"
                       "<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id=10\"><a "
                       "class=\"item-name\" href=\"x\">十</a><em>12</em></dl><form>"));
    ServeGbk(kBase + "1", page);
    Read();
    ASSERT_EQ(m_core.m_itemList.Count(), 3);
    const ST_PERLISTRECORD& first = m_core.m_itemList.At(0);
    EXPECT_EQ(first.strTitle, QStringLiteral("红色 & 蓝色"));
    EXPECT_EQ(first.strUrl, QStringLiteral("http://item.taobao.com/item.htm?id=1"));
    EXPECT_EQ(first.strPicUrl, QStringLiteral("http://img.example/1_240.jpg"));
    EXPECT_EQ(first.nSales, 35);
    // The listing leaves the picture count at -1, which keeps it apart from a count of zero.
    EXPECT_EQ(first.nPicCount, -1);
    EXPECT_EQ(m_core.m_itemList.At(1).strPicUrl, QStringLiteral("http://img.example/9.jpg"));
    // From 1.5万 only the digits before the point are read, which gives 1.
    EXPECT_EQ(m_core.m_itemList.At(1).nSales, 1);
    // This block has no img, and the item is still kept with its sales.
    EXPECT_EQ(m_core.m_itemList.At(2).nSales, 12);
}

TEST_F(ShopListReaderTest, DivLayoutSwitchesTheMarkerForTheRestOfTheListing)
{
    // One arg() call fills every %1, so the id, the picture and the title share the number.
    const QString divItem = QStringLiteral(
        "<div class=\"item\"><a href=\"http://item.taobao.com/item.htm?id=%1\"><img "
        "src=\"http://img.example/%1.jpg\"><a class=\"item-name\" href=\"x\">块%1</a></div>");
    // The closing text is the next-page link; without it page 2 would not be asked for.
    ServeGbk(kBase + "1", QStringLiteral("<html>排序：") + divItem.arg(1) + divItem.arg(2) +
                              QStringLiteral("下一页</a>"));
    // Page 2 holds both layouts; only the div blocks count now.
    ServeGbk(kBase + "2", QStringLiteral("<html>排序：") +
                              ListingItemBlock({QStringLiteral("4"), QStringLiteral("列表"),
                                                QStringLiteral("1")}) +
                              divItem.arg(3));
    Read();
    // Comparing the titles in order shows both that the dl item of page 2 is left out and that the
    // div items keep their order.
    QStringList titles;
    for (int i = 0; i < m_core.m_itemList.Count(); ++i)
        titles.append(m_core.m_itemList.At(i).strTitle);
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("块1"), QStringLiteral("块2"), QStringLiteral("块3")}));
}

// In today's mode the listing's pages go at the sites' pace: a page the
// host refused as too many is asked for again once the wait it named is
// over, and the status line counts the wait down; a stop ends such a wait at
// once, with the items read so far and no failure to tell.
TEST_F(ShopListReaderTest, TodaysListingPagesWaitOutTheHostsCoolDown)
{
    const CQuickPace pace;
    m_core.m_bTodayPages = true;
    for (int page = 1; page <= 3; ++page)
        ServeGbk(kBase + std::to_string(page), Page(page, page < 3));
    // The server's handler counts this down on another thread than the test's, hence the atomic.
    std::atomic<int> refusals{1};
    const auto pageTwo = [&](const httplib::Request&, httplib::Response& response)
    {
        // With 1 to start from, the first request sees 1 and is refused, the second sees 0 and
        // gets the page.
        if (refusals-- > 0)
        {
            response.status = 429;
            response.set_header("Retry-After", "1");
            return;
        }
        response.set_content(Std(WideToGbk(Page(2, true))), "text/html; charset=GBK");
    };
    m_server.Route(kBase + "2", pageTwo);
    Read();
    EXPECT_EQ(m_core.m_itemList.Count(), 3);
    // One refused request and one repeat; the three records show that no page was skipped or read
    // twice.
    EXPECT_EQ(m_server.Requests(kBase + "2"), 2);
    EXPECT_TRUE(m_port.TextHistory(IDC_STATE2).contains(QStringLiteral("访问过于频繁，1秒后继续")));

    FreeListRecords(m_core.m_itemList);
    // More refusals than the reading can use up, so only the stop can end the wait.
    refusals = 1000;
    m_server.Route(kBase + "2", pageTwo);
    // The stop is raised from inside the status update, so it comes while the wait is being
    // counted down.
    m_port.OnTextSet(
        [this](int id, const QString& text)
        {
            if (id == IDC_STATE2 && text.startsWith(u"访问过于频繁"))
                m_core.m_listCancel.Raise();
        });
    Read();
    m_port.OnTextSet({});
    // Only the item of page 1, read before the wait, is left.
    EXPECT_EQ(m_core.m_itemList.Count(), 1);
    EXPECT_TRUE(m_port.Messages().isEmpty()) << m_port.Messages().join(u'|').toStdString();
}

TEST_F(ShopListReaderTest, PageWithoutItemsIsDumpedToTaobaoTmp)
{
    ServeGbk(kBase + "1", QStringLiteral("<html>登录<div>排序：什么也没有</div></html>"));
    Read();
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    QFile dump(AppDir() + QStringLiteral("taobao.tmp"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    // FF FE is the byte-order mark of little-endian UTF-16; the text after it is two bytes a unit,
    // hence the skip of 2 and the division by 2 below.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                 (bytes.size() - 2) / 2),
              QStringLiteral("什么也没有</div></html>"));
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

// A saved page sent gzipped, so the body has to be unpacked before it is read. Its item blocks
// give no records, and unlike the page without items this ends in a message and a log.err dump.
TEST_F(ShopListReaderTest, RealListingWithoutSchemeGoesToLogErr)
{
    const QByteArray page = ReadRealPage(QStringLiteral("taobao-listing-1.html"));
    m_server.Route(kBase + "1", TestHttpServer::Body(Std(GzipBytes(page)), "text/html; charset=GBK",
                                                     {{"Content-Encoding", "gzip"}}));
    Read();
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral(
                                     "获取信息出错,请将程序目录下的log.err文件发给作者,以便修改")});
    QFile dump(AppDir() + QStringLiteral("log.err"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    const QString dumped = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The 24 item blocks are in the dump although none became a record.
    EXPECT_EQ(dumped.count(QStringLiteral("<dl class=\"item")), 24);
    // The shop's folder name is set even when the items fail.
    EXPECT_TRUE(m_core.m_strShopDir.Get().startsWith(QStringLiteral("皇家姐妹")));
    EXPECT_EQ(m_server.Requests(kBase + "2"), 0);
}

TEST_F(ShopListReaderTest, NicknameInPlainChineseDoesNotSurvive)
{
    ServeGbk(kBase + "1",
             ListingPage({{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1")}}, false,
                         QStringLiteral("'小店'")));
    Read();
    // The exact text is left open: the folder name must differ from the plain nickname but may not
    // be empty.
    EXPECT_NE(m_core.m_strShopDir.Get(), QStringLiteral("小店"));
    EXPECT_FALSE(m_core.m_strShopDir.Get().isEmpty());
}

} // namespace
