// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/shopids.h"

#include <gtest/gtest.h>

#include "tests/support/testserver.h"
#include "text/codepage.h"

namespace
{

// The numbers stand in every form the shops' pages have used.
TEST(FindShopIds, TheShopAndItsSellerAsThePagesNameThem)
{
    // The saved pages are bytes and must be decoded before the search: the two Taobao ones with
    // CP_ANSI, the Tmall one as UTF-8.
    const struct
    {
        const char* label;
        QString page;
        // Empty where the page text has to supply both numbers. In the host case the page names
        // only the seller, and "shop123" in the address gives 123.
        QString address;
        QString shopId;
        // Pages name the seller in several ways: "userid", "sellerId" and "userId" all lead here,
        // with the number quoted or bare.
        QString sellerId;
    } cases[] = {
        {"shop listing of 2017",
         BytesToWide(ReadRealPage(QStringLiteral("taobao-listing-1.html")), CP_ANSI),
         QStringLiteral("http://shop71221132.taobao.com/search.htm"), QStringLiteral("71221132"),
         QStringLiteral("858851408")},
        {"item page", BytesToWide(ReadRealPage(QStringLiteral("taobao-item-1.html")), CP_ANSI),
         QString(), QStringLiteral("35906195"), QStringLiteral("108727117")},
        {"Tmall item page", QString::fromUtf8(ReadRealPage(QStringLiteral("tmall-item-1.html"))),
         QString(), QStringLiteral("104748017"), QStringLiteral("1718039157")},
        {"meta with blanks",
         QStringLiteral("<meta name=\"microscope-data\" content=\"pageId=1; siteId=2; "
                        "shopId=57301; userid=2208;\">"),
         QString(), QStringLiteral("57301"), QStringLiteral("2208")},
        {"script object",
         QStringLiteral("<script>var c={\"sellerId\":\"77\",\"shopId\":88};</script>"), QString(),
         QStringLiteral("88"), QStringLiteral("77")},
        {"shop number from the host", QStringLiteral("<script>userId:'3965497462'</script>"),
         QStringLiteral("https://shop123.taobao.com/?search=y"), QStringLiteral("123"),
         QStringLiteral("3965497462")},
        {"nothing", QStringLiteral("<html>登录</html>"),
         QStringLiteral("https://login.taobao.com/"), QString(), QString()},
    };
    for (const auto& c : cases)
    {
        const ST_SHOPIDS ids = FindShopIds(c.page, c.address);
        EXPECT_EQ(ids.strShopId, c.shopId) << c.label;
        EXPECT_EQ(ids.strSellerId, c.sellerId) << c.label;
        // Each case expects both numbers or neither, so the shop number alone tells what
        // IsComplete should say. A case with only one of them would need an expected value of its
        // own.
        EXPECT_EQ(ids.IsComplete(), !c.shopId.isEmpty()) << c.label;
    }
}

// A 1688 shop's member id, as the page data's address or a script object
// names it; only the "b2b-" form is one (an offer page's hidden memberId
// field holds a coded text).
TEST(FindMemberId, TheShopsMemberIdAsItsPageNamesIt)
{
    // The id is found behind "sellerMemberId=", a quoted "memberId" and a bare "adminMemberId", so
    // neither the start of the key nor the sign after it is fixed.
    const struct
    {
        const char* label;
        // In the page data address the id must end at the "&", or "pagePath" would become part of
        // it.
        QString page;
        QString memberId;
    } cases[] = {
        {"page data address",
         QStringLiteral("window.shopPageDataApi = '//wp.m.1688.com/pc/render/unifiedRenderData?"
                        "sellerMemberId=b2b-2201234567a1b2c&pagePath=offerlist.htm';"),
         QStringLiteral("b2b-2201234567a1b2c")},
        {"script object", QStringLiteral(R"(var s={"memberId":"b2b-1688abc"};)"),
         QStringLiteral("b2b-1688abc")},
        {"older page", QStringLiteral(R"(adminMemberId: "b2b-99f0")"), QStringLiteral("b2b-99f0")},
        {"coded field",
         QStringLiteral(R"(<input type="hidden" id="memberId" value="*xC-i2FvSvFk" />)"),
         QString()},
        {"nothing", QStringLiteral("<html>登录</html>"), QString()},
    };
    // Only the page text is passed; unlike FindShopIds, this search has no address to fall back
    // on.
    for (const auto& c : cases)
        EXPECT_EQ(FindMemberId(c.page), c.memberId) << c.label;
}

} // namespace
