// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/offerlistreader.h"
#include "list/shoplistreader.h"
#include "tests/list/listtestfixture.h"
#include "text/pageforms.h"

namespace
{

const QString kListingError =
    QStringLiteral("获取信息出错,请将程序目录下的log.err文件发给作者,以便修改");

class RealListingsTest : public ListTest
{
protected:
    void Serve(const std::string& address, const char* file, const char* contentType)
    {
        m_server.Route(address, TestHttpServer::Body(Std(ReadRealPage(QString::fromLatin1(file))),
                                                     contentType));
    }
    // A fresh list in the mode.
    void Begin(bool today)
    {
        FreeListRecords(m_core.m_itemList);
        m_core.m_strShopDir.Set({});
        m_core.m_strItemInfo.Set({});
        m_core.m_bTodayPages = today;
        m_messagesBefore = m_port.Messages().size();
    }
    QStringList NewMessages() const { return m_port.Messages().mid(m_messagesBefore); }

    qsizetype m_messagesBefore = 0;
};

// The 2017 shop listings write their item addresses without a scheme: the
// older forms stop at the first item, today's read all 24 with full
// addresses, thumbnails and titles.
TEST_F(RealListingsTest, ShopListingsInBothModes)
{
    const struct
    {
        const char* file;
        const char* firstId;
        const char* firstPicture;
        const char* shop;
    } listings[] = {
        {"taobao-listing-1.html", "554505929211",
         "https://img.alicdn.com/bao/uploaded/i2/"
         "TB1FQgoRVXXXXcrXVXXXXXXXXXX_!!0-item_pic.jpg_240x240.jpg",
         "皇家姐妹唐装旗袍店"},
        {"taobao-listing-2.html", nullptr, nullptr, "小宜2009"},
    };
    const std::string pageOne = "http://shop7.taobao.com/?search=y&viewType=grid&pageNum=1";
    for (const auto& listing : listings)
    {
        SCOPED_TRACE(listing.file);
        Serve(pageOne, listing.file, "text/html; charset=GBK");

        Begin(false);
        EXPECT_TRUE(ShopListReader(QStringLiteral("http://shop7.taobao.com/?search=y"), m_core,
                                   CPageForms(m_core.m_bTodayPages))
                        .bWhole);
        EXPECT_EQ(m_core.m_itemList.Count(), 0);
        EXPECT_EQ(NewMessages(), QStringList{kListingError});

        // The listing goes on to a second page, which the shop does not have.
        Begin(true);
        const ST_LISTREAD read = ShopListReader(QStringLiteral("http://shop7.taobao.com/?search=y"),
                                                m_core, CPageForms(m_core.m_bTodayPages));
        EXPECT_FALSE(read.bWhole);
        EXPECT_EQ(read.strReason, QStringLiteral("第2页无法获取：页面不存在"));
        ASSERT_EQ(m_core.m_itemList.Count(), 24);
        EXPECT_TRUE(NewMessages().isEmpty());
        EXPECT_EQ(m_core.m_strShopDir.Get(), QString::fromUtf8(listing.shop));
        for (int i = 0; i < m_core.m_itemList.Count(); ++i)
        {
            const ST_PERLISTRECORD& record = m_core.m_itemList.At(i);
            EXPECT_TRUE(record.strUrl.startsWith(u"https://item.taobao.com/item.htm?id="))
                << record.strUrl.toStdString();
            EXPECT_TRUE(record.strPicUrl.startsWith(u"https://img.alicdn.com/"))
                << record.strPicUrl.toStdString();
            EXPECT_FALSE(record.strTitle.trimmed().isEmpty());
        }
        if (listing.firstId != nullptr)
        {
            EXPECT_EQ(m_core.m_itemList.At(0).strUrl,
                      QStringLiteral("https://item.taobao.com/item.htm?id=") +
                          QString::fromLatin1(listing.firstId));
            EXPECT_EQ(m_core.m_itemList.At(0).strPicUrl, QString::fromUtf8(listing.firstPicture));
            EXPECT_EQ(m_core.m_itemList.At(0).strTitle.trimmed(),
                      QStringLiteral("皇家姐妹原创实拍2017夏季新款文艺半身裙复古印花大摆A字裙"));
        }
    }
}

// Single pages listed from their own address: the offer whose company name
// stands as character references, and the 2025 pages that carry their names
// in script data.
TEST_F(RealListingsTest, SinglePagesInBothModes)
{
    Serve("http://detail.1688.com/offer/1.html", "1688-offer-1.html", "text/html; charset=GBK");
    Serve("http://detail.1688.com/offer/2025.html", "1688-offer-2025-1.html",
          "text/html; charset=utf-8");
    // The same page behind a link of the site's header that has a title.
    m_server.Route(
        "http://detail.1688.com/offer/2026.html",
        TestHttpServer::Body("<a href=\"//www.1688.com\" title=\"阿里巴巴1688\">1688</a>" +
                                 Std(ReadRealPage(QStringLiteral("1688-offer-2025-1.html"))),
                             "text/html; charset=utf-8"));
    Serve("http://detail.tmall.com/item.htm?id=617129397971", "tmall-item-2025-1.html",
          "text/html; charset=utf-8");
    const QString watch =
        QStringLiteral("VBNM新款VIBE3智能手环安卓IOS蓝牙5ATM一年超长待机计步运动手表");
    const QString socks =
        QStringLiteral("专业瑜伽袜子女中筒袜防滑硅胶室内健身长筒袜普拉提女士运动棉袜");
    // The record drops the "/" that names cannot hold.
    const QString stand = QStringLiteral("随行盾(SPORTLINK)适用于苹果手表充电支架applewatch79"
                                         "底座S8无线iwatch新款Ultra2手表架Airpods耳机架");
    const struct
    {
        const char* address;
        bool today;
        int count;
        QString title;
        QString shop;
        int messages;
        bool whole = true; // read to its end: nothing refused it
    } cases[] = {
        // The older forms clean the references into the folder name as they stand.
        {"http://detail.1688.com/offer/1.html", false, 1, watch,
         QStringLiteral("&#86;&#66;&#78;&#77;&#21697;&#29260;&#19987;&#33829;&#24215;"), 0},
        {"http://detail.1688.com/offer/1.html", true, 1, watch, QStringLiteral("VBNM品牌专营店"),
         0},
        // No company name: refused in the older forms, kept without a shop folder today.
        {"http://detail.1688.com/offer/2025.html", false, 0, QString(), QString(), 1, false},
        {"http://detail.1688.com/offer/2025.html", true, 1, socks, QString(), 0},
        {"http://detail.1688.com/offer/2026.html", true, 1, socks, QString(), 0},
        // Without a nickname the shop folder is named by the time. The older
        // forms read the page without a charset as GBK, garbling the title;
        // today's read UTF-8 bytes as UTF-8.
        {"http://detail.tmall.com/item.htm?id=617129397971", false, 1, QString(), QString(), 0},
        {"http://detail.tmall.com/item.htm?id=617129397971", true, 1, stand, QString(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.address) + (c.today ? " today" : " older"));
        Begin(c.today);
        const QString address = QString::fromLatin1(c.address);
        EXPECT_EQ((address.contains(u"1688")
                       ? OfferListReader(m_core, address, CPageForms(m_core.m_bTodayPages))
                       : ShopListReader(address, m_core, CPageForms(m_core.m_bTodayPages)))
                      .bWhole,
                  c.whole);
        ASSERT_EQ(m_core.m_itemList.Count(), c.count);
        EXPECT_EQ(NewMessages().size(), c.messages);
        if (c.count == 0)
            continue;
        if (!c.title.isEmpty())
        {
            EXPECT_EQ(m_core.m_itemList.At(0).strTitle.toStdString(), c.title.toStdString());
        }
        if (address.contains(u"tmall"))
            EXPECT_TRUE(m_core.m_strShopDir.Get().startsWith(u"20"));
        else
            EXPECT_EQ(m_core.m_strShopDir.Get(), c.shop);
    }
}

} // namespace
