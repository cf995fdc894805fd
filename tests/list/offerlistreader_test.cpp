// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/offerlistreader.h"

#include "core/storedtexts.h"
#include "tests/list/listtestfixture.h"
#include "text/ciphertext.h"
#include "text/pageforms.h"

namespace
{

// Checks a reader that walks a shop's offer listing page by page, or takes a single offer's page,
// and turns what it finds into records. The tests put pages on the fixture's server first and then
// call the reader, which fetches them and writes into the shared core: records in m_itemList, the
// shop's folder in m_strShopDir, a kept page in m_strItemInfo. The expectations then read that
// core, the server's request counts and the messages shown to the user.
const std::string kBase = "http://shop8.1688.com/page/offerlist.htm?&showType=window&pageNum=";
const QString kAddress = QStringLiteral("http://shop8.1688.com/page/offerlist.htm?");

// Page and item numbers are joined into one id, so page 2, item 1 gives offer/21.html, 21.jpg and
// the title 商品2-1; no two offers of the three pages share an address.
QString OfferPage(int page, const QString& company, bool last)
{
    // A class="image" above the filter bar and one below the notes are not offers.
    QString text =
        company +
        QStringLiteral("<div class=\"image\">标志</div><div class=\"filters\">筛选</div>");
    for (int i = 1; i <= 2; ++i)
        text +=
            QStringLiteral(
                "<li><div class=\"image\"><a href=\"http://detail.1688.com/offer/%1%2.html\" "
                "title=\"商品%1-%2\"><img load-src=\"http://img.example/%1%2.jpg\"></a></div></li>")
                .arg(page)
                .arg(i);
    // Here class="image" is bare text after the common-tips marker, with no link or title behind
    // it, so a plain search for that string must end at the marker.
    text += QStringLiteral("<!--common-tips--> class=\"image\" 脚注");
    if (last)
        text += QStringLiteral("<a class=\"next-disabled\">下一页</a>");
    return QStringLiteral("<html>") + text + QStringLiteral("</html>");
}

class OfferListReaderTest : public ListTest
{
protected:
    // The ListTest:: qualifier is needed: without it the function would call itself without end.
    QStringList Titles() const { return ListTest::Titles(); }
};

TEST_F(OfferListReaderTest, ReadsPagesUntilTheNextLinkIsDisabled)
{
    const QString company = QStringLiteral(
        "<span class=\"x_compname\"><a href=\"http://shop8.1688.com\">ABC</a></span>");
    // Only page 1 names the company, so the folder has to come from there and outlast two pages
    // without a name. Three pages of two offers make the 6 records expected below.
    for (int page = 1; page <= 3; ++page)
        ServeGbk(kBase + std::to_string(page),
                 OfferPage(page, page == 1 ? company : QString(), page == 3));
    OfferListReader(m_core, kAddress, CPageForms(m_core.m_bTodayPages));
    EXPECT_EQ(m_core.m_itemList.Count(), 6);
    EXPECT_EQ(m_server.Requests(kBase + "4"), 0);
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("ABC"));
    const ST_PERLISTRECORD& first = m_core.m_itemList.At(0);
    EXPECT_EQ(first.strTitle, QStringLiteral("商品1-1"));
    EXPECT_EQ(first.strUrl, QStringLiteral("http://detail.1688.com/offer/11.html"));
    EXPECT_EQ(first.strPicUrl, QStringLiteral("http://img.example/11.jpg"));
}

TEST_F(OfferListReaderTest, CompanyNameComesFromEitherMarkerOrIsAsked)
{
    struct Case
    {
        // The markup put at the head of the page, and the folder it should lead to. An empty
        // folder marks the page without a name.
        QString company;
        QString folder;
    } cases[] = {
        {QStringLiteral("<div class=\"m_compname\"><a href=\"x\">ABC</a></div>"),
         QStringLiteral("ABC")},
        {QStringLiteral("<a class=\"chinaname hidden\" style=\"x\">DEF 公司</a>"),
         QStringLiteral("DEF 公司")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
    {
        // The core is the same for all cases. Without this reset the second case would count 4
        // records instead of 2, and the last could pass off an earlier name as its own.
        FreeListRecords(m_core.m_itemList);
        m_core.m_strShopDir.Set({});
        ServeGbk(kBase + "1", OfferPage(1, c.company, true));
        // Messages pile up over the cases, so only those past this count belong to the current
        // run.
        const int messagesBefore = static_cast<int>(m_port.Messages().size());
        OfferListReader(m_core, kAddress, CPageForms(m_core.m_bTodayPages));
        EXPECT_EQ(m_core.m_strShopDir.Get(), c.folder);
        if (c.folder.isEmpty())
        {
            // The page still holds two offers, but without a company name none of them is kept.
            EXPECT_EQ(m_core.m_itemList.Count(), 0);
            EXPECT_EQ(m_port.Messages().mid(messagesBefore),
                      QStringList{CipherText(kStoredCompanyNameMessage, CIPHER_DECIPHER)});
        }
        else
        {
            EXPECT_EQ(m_core.m_itemList.Count(), 2);
        }
    }
}

// A shop listing in today's forms: offer addresses without a scheme or
// relative to the page, lazy thumbnails, names as character references, a
// company name only in the page's script data.
TEST_F(OfferListReaderTest, TodaysFormsOfAShopListing)
{
    // Must be set before the reader is called, since CPageForms is built from it there.
    m_core.m_bTodayPages = true;
    ServeGbk(
        kBase + "1",
        QStringLiteral("<html><script>var d={\"companyName\":\"&#x67D0;公司\"};</script>"
                       "<div class=\"filters\"></div><li><div class=\"image\"><a "
                       "href=\"//detail.1688.com/offer/71.html\" title=\"&#27700;&#26479;\"><img "
                       "data-lazyload=\"//cbu01.alicdn.com/71.jpg\"></a></div></li><li><div "
                       "class=\"image\"><a href=\"/offer/72.html\" title=\"茶&amp;壶\"><img "
                       "src=\"https://cbu01.alicdn.com/72.jpg\"></a></div></li>"
                       "<a class=\"next-disabled\">下一页</a></html>"));
    EXPECT_TRUE(OfferListReader(m_core, kAddress, CPageForms(m_core.m_bTodayPages)).bWhole);
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("水杯"), QStringLiteral("茶&壶")}));
    ASSERT_EQ(m_core.m_itemList.Count(), 2);
    // An address starting with "//" gets https, although the listing itself was read over http.
    EXPECT_EQ(m_core.m_itemList.At(0).strUrl,
              QStringLiteral("https://detail.1688.com/offer/71.html"));
    EXPECT_EQ(m_core.m_itemList.At(0).strPicUrl, QStringLiteral("https://cbu01.alicdn.com/71.jpg"));
    // An address starting with "/" takes the page's own scheme and host, so this one stays http on
    // shop8.1688.com.
    EXPECT_EQ(m_core.m_itemList.At(1).strUrl,
              QStringLiteral("http://shop8.1688.com/offer/72.html"));
    EXPECT_EQ(m_core.m_itemList.At(1).strPicUrl, QStringLiteral("https://cbu01.alicdn.com/72.jpg"));
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("某公司"));
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

TEST_F(OfferListReaderTest, RealOfferPageGivesOneRecordAndIsKept)
{
    const QByteArray page = ReadRealPage(QStringLiteral("1688-offer-2.html"));
    m_server.Route("http://detail.1688.com/offer/601748658723.html",
                   TestHttpServer::Body(Std(page), "text/html; charset=GBK"));
    OfferListReader(m_core, QStringLiteral("http://detail.1688.com/offer/601748658723.html"),
                    CPageForms(m_core.m_bTodayPages));
    ASSERT_EQ(m_core.m_itemList.Count(), 1);
    EXPECT_EQ(m_core.m_itemList.At(0).strTitle,
              QStringLiteral("新品绿光森林前扣无钢圈蕾丝聚拢内衣三角杯无痕内衣少女文胸厂家"));
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("汕头市潮南区雷岭艳依婷服饰店"));
    const QString kept = m_core.m_strItemInfo.Get();
    // A lower bound that shows the page was kept at length; the Chinese text sought next is found
    // only if the GBK bytes were decoded.
    EXPECT_GT(kept.size(), 200000);
    EXPECT_TRUE(kept.contains(QStringLiteral("点击查看大图：新品绿光森林")));
}

TEST_F(OfferListReaderTest, StopDuringASingleOfferKeepsNoPage)
{
    ServeGbk(
        "http://detail.1688.com/offer/5.html",
        QStringLiteral(
            "<b class=\"a_compname\">ABC</b><a class=\"box-img\" title=\"点击查看大图：Cup\">"));
    // The stop already stands when the reader starts. The record is still made from the page, but
    // the page's text is not kept.
    m_core.m_nListState = LIST_STOP;
    OfferListReader(m_core, QStringLiteral("http://detail.1688.com/offer/5.html"),
                    CPageForms(m_core.m_bTodayPages));
    ASSERT_EQ(m_core.m_itemList.Count(), 1);
    EXPECT_EQ(m_core.m_itemList.At(0).strTitle, QStringLiteral("Cup"));
    EXPECT_TRUE(m_core.m_strItemInfo.Get().isEmpty());
}

} // namespace
