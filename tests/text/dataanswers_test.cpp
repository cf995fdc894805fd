// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/dataanswers.h"

#include <gtest/gtest.h>

#include "tests/support/testserver.h"

namespace
{

TEST(DataAnswers, AShopItemListPageGivesItsItemsAndTheShopsTotal)
{
    const ST_ITEMLISTPAGE page =
        ReadShopItemList(ReadRealPage(QStringLiteral("taobao-shoplist-2024-1.json")));
    ASSERT_EQ(page.items.size(), 24);
    EXPECT_EQ(page.nTotal, 55);
    const ST_LISTEDITEM& first = page.items.first();
    EXPECT_EQ(first.strId, QStringLiteral("669634740547"));
    EXPECT_EQ(first.strUrl, QStringLiteral("https://item.taobao.com/item.htm?id=669634740547"));
    EXPECT_EQ(first.strPicUrl, QStringLiteral("https://gw.alicdn.com/imgextra/"
                                              "O1CN01Zl7kA624zeBfeQCDJ_!!3965497462.jpg"));
    EXPECT_EQ(first.strTitle,
              QStringLiteral("【光夏GASO】法式小众包包编织斜挎包女小方包手机包高级感渐变橙"));
    EXPECT_EQ(first.strPrice, QStringLiteral("175"));
    EXPECT_EQ(first.nSales, 60);
    EXPECT_EQ(page.items.last().nSales, 17);
}

// The first page of a shop comes from the shop call, its items one level
// deeper beside the shop's name; other forms of the numbers and addresses the answers use.
TEST(DataAnswers, TheShopCallsFirstPageAndLooseFormsAreRead)
{
    const ST_ITEMLISTPAGE page = ReadShopItemList(
        R"({"ret":["SUCCESS::调用成功"],"data":{"signInfoDTO":{"shopName":" 九号店 "},
            "itemInfoDTO":{"totalCnt":"31","data":[
            {"itemId":"7","title":"帽子","image":"//img.alicdn.com/a.jpg_300x300.jpg",
             "vagueSold365":"1.2万+","price":"9.90"},
            {"itemId":8,"title":"鞋","itemUrl":"//item.taobao.com/item.htm?id=8","sold":5},
            {"title":"no address"}]}}})");
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.nTotal, 31);
    EXPECT_EQ(page.strShopName, QStringLiteral("九号店"));
    EXPECT_EQ(page.items[0].strUrl, QStringLiteral("https://item.taobao.com/item.htm?id=7"));
    EXPECT_EQ(page.items[0].strPicUrl, QStringLiteral("https://img.alicdn.com/a.jpg"));
    EXPECT_EQ(page.items[0].nSales, 12000);
    EXPECT_EQ(page.items[0].strPrice, QStringLiteral("9.90"));
    EXPECT_EQ(page.items[1].strId, QStringLiteral("8"));
    EXPECT_EQ(page.items[1].strUrl, QStringLiteral("https://item.taobao.com/item.htm?id=8"));
    EXPECT_EQ(page.items[1].nSales, 5);
}

// A total is read as it is written: a lower bound with its unit, a plain
// count, or, where it is no count, as unknown.
TEST(DataAnswers, TotalsAreReadAsTheySayOrAsUnknown)
{
    const struct
    {
        const char* total;
        qint64 value;
        bool atLeast;
    } cases[] = {
        {R"("9.9亿+")", 990000000, true},
        {R"("1万+")", 10000, true},
        {R"("1.2万")", 12000, false},
        {R"("1000+")", 1000, true},
        {R"("55")", 55, false},
        {"55", 55, false},
        {R"(" 30 ")", 30, false},
        {R"("很多")", -1, false},
        {R"("")", -1, false},
        {R"("12件")", -1, false},
        {R"("万+")", -1, false},
        {"true", -1, false},
        {R"("99999999999999999999亿")", 1000000000000000, false},
    };
    for (const auto& c : cases)
    {
        const QByteArray json =
            QByteArray(R"({"data":{"itemInfoDTO":{"totalCnt":)") + c.total + R"(,"data":[]}}})";
        const ST_ITEMLISTPAGE shop = ReadShopItemList(json);
        EXPECT_EQ(shop.nTotal, c.value) << c.total;
        EXPECT_EQ(shop.bTotalAtLeast, c.atLeast) << c.total;
        const ST_ITEMLISTPAGE offers =
            ReadOfferList(QByteArray(R"({"data":{"content":{"offerCount":)") + c.total + "}}}");
        EXPECT_EQ(offers.nTotal, c.value) << c.total;
        EXPECT_EQ(offers.bTotalAtLeast, c.atLeast) << c.total;
    }
}

// The shop call names the shop in either of two places.
TEST(DataAnswers, TheShopsNameComesFromEitherPlace)
{
    EXPECT_EQ(
        ReadShopItemList(R"({"data":{"shopInfo":{"shopName":"七号店"},"data":[]}})").strShopName,
        QStringLiteral("七号店"));
    EXPECT_EQ(ReadShopItemList(R"({"data":{"signInfoDTO":{"shopName":"甲"},)"
                               R"("shopInfo":{"shopName":"乙"},"data":[]}})")
                  .strShopName,
              QStringLiteral("甲"));
}

TEST(DataAnswers, AnItemsMainPicturesAndThoseOfItsChoices)
{
    const QByteArray withChoices = ReadRealPage(QStringLiteral("taobao-itemdata-2024-1.json"));
    const QList<ST_ITEMPICTURE> main = ReadItemPictures(withChoices, false);
    ASSERT_EQ(main.size(), 5);
    EXPECT_EQ(main.first().strAddress,
              QStringLiteral("https://img.alicdn.com/imgextra/i3/2881505300/"
                             "O1CN01viFvgz1p1RvBjjyqS_!!2881505300.jpg"));
    EXPECT_TRUE(main.first().strChoice.isEmpty());
    const QList<ST_ITEMPICTURE> all = ReadItemPictures(withChoices, true);
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all.mid(0, 5), main);
    EXPECT_EQ(all[5].strChoice, QStringLiteral("白色"));
    EXPECT_EQ(all.last().strAddress,
              QStringLiteral("https://gw.alicdn.com/bao/uploaded/i1/2881505300/"
                             "O1CN01Ss4BHf1p1RvFx652M_!!2881505300.jpg"));
    // Choices without pictures add none.
    const QByteArray without = ReadRealPage(QStringLiteral("taobao-itemdata-2024-2.json"));
    EXPECT_EQ(ReadItemPictures(without, true), ReadItemPictures(without, false));
    EXPECT_EQ(ReadItemPictures(without, false).size(), 5);
}

TEST(DataAnswers, DescriptionPicturesComeInTheOrderOfTheLayout)
{
    const struct
    {
        const char* file;
        qsizetype count;
        QString first;
        QString last;
    } cases[] = {
        {"taobao-descdata-2024-1.json", 71,
         QStringLiteral("https://img.alicdn.com/imgextra/i3/2881505300/"
                        "O1CN01WZZwDQ1p1Ru9doZZK_!!2881505300.jpg"),
         QStringLiteral("https://img.alicdn.com/imgextra/i1/"
                        "O1CN011GDmVH1PCjsNLVMtP_!!6000000001805-2-tps-750-880.png")},
        {"taobao-descdata-2024-2.json", 22,
         QStringLiteral(
             "https://img.alicdn.com/imgextra/i3/112136624/"
             "O1CN01R4N4iU1ynqLkJXI9w_!!112136624.jpg?p=84659intelligent-recommendation"),
         QStringLiteral("https://img.alicdn.com/imgextra/i1/"
                        "O1CN011GDmVH1PCjsNLVMtP_!!6000000001805-2-tps-750-880.png")},
    };
    for (const auto& c : cases)
    {
        const QStringList pictures =
            ReadDescriptionPictures(ReadRealPage(QString::fromLatin1(c.file)));
        ASSERT_EQ(pictures.size(), c.count) << c.file;
        EXPECT_EQ(pictures.first(), c.first) << c.file;
        EXPECT_EQ(pictures.last(), c.last) << c.file;
    }
    // Version 6 gives the page's HTML.
    EXPECT_EQ(
        ReadDescriptionPictures(
            R"({"api":"mtop.taobao.detail.getdesc","v":"6.0","data":{"pcDescContent":)"
            R"("<p><img src=\"//img.alicdn.com/1.jpg\"><img data-src=\"x\" src='http://a.example/2.gif'></p>"}})"),
        (QStringList{QStringLiteral("https://img.alicdn.com/1.jpg"),
                     QStringLiteral("http://a.example/2.gif")}));
}

TEST(DataAnswers, AnOfferListGivesOffersWithTheirFirstPicture)
{
    const ST_ITEMLISTPAGE page = ReadOfferList(
        R"({"data":{"content":{"totalCount":130,"offerList":[
            {"id":601748658723,"subject":"杯子","offerImages":[{"imageURI":"img/ibank/2019/a.jpg"},
             {"imageURI":"img/ibank/2019/b.jpg"}]},
            {"id":"602","subject":"壶","offerImages":[{"imageURI":"https://cbu01.alicdn.com/c.jpg"}]}]}}})");
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.nTotal, 130);
    EXPECT_EQ(page.items[0].strUrl,
              QStringLiteral("https://detail.1688.com/offer/601748658723.html"));
    EXPECT_EQ(page.items[0].strTitle, QStringLiteral("杯子"));
    EXPECT_EQ(page.items[0].strPicUrl,
              QStringLiteral("https://cbu01.alicdn.com/img/ibank/2019/a.jpg"));
    EXPECT_EQ(page.items[1].strPicUrl, QStringLiteral("https://cbu01.alicdn.com/c.jpg"));
}

// Whatever an answer holds instead, the readers give nothing of it.
TEST(DataAnswers, AnswersThatAreNotWhatTheySeemGiveNothing)
{
    for (const char* json :
         {"", "not json", "[]", R"({"data":[]})", R"({"data":{"data":{"x":1}}})",
          R"({"data":{"item":{"images":"a string"},"components":{"layout":[{"ID":5}]}}})",
          R"({"ret":["FAIL_SYS_USER_VALIDATE","RGV587_ERROR::SM"],"data":{"url":"https://x/"}})"})
    {
        EXPECT_TRUE(ReadShopItemList(json).items.isEmpty()) << json;
        EXPECT_TRUE(ReadOfferList(json).items.isEmpty()) << json;
        EXPECT_TRUE(ReadItemPictures(json, true).isEmpty()) << json;
        EXPECT_TRUE(ReadDescriptionPictures(json).isEmpty()) << json;
    }
}

} // namespace
