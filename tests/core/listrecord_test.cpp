// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/listrecord.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "list/gridrows.h"

namespace
{

// nImage and nSerial get values that AddListRecord must replace; 7 and 99 can't be mistaken for
// the -1 and the positions expected afterwards.
ST_PERLISTRECORD Record(const QString& title)
{
    ST_PERLISTRECORD record;
    record.strTitle = title;
    record.strUrl = QStringLiteral("http://item.taobao.com/item.htm?id=1");
    record.nImage = 7;
    record.nSerial = 99;
    return record;
}

TEST(AddListRecord, MakesTitlesValidAndUnique)
{
    ST_ITEMLIST list;
    // The result is the new number of records, one more than the index of the record just added.
    EXPECT_EQ(AddListRecord(list, Record(QStringLiteral("abc"))), 1);
    EXPECT_EQ(AddListRecord(list, Record(QStringLiteral("abc"))), 2);
    // Loses its outer blanks, the slash and the asterisk, and so becomes a third abc, stored as
    // abc (2).
    EXPECT_EQ(AddListRecord(list, Record(QStringLiteral(" a/b*c "))), 3);
    // This title was already given to the second record, so it gets a suffix of its own: abc (1)
    // (1).
    EXPECT_EQ(AddListRecord(list, Record(QStringLiteral("abc (1)"))), 4);
    // An empty title is replaced by one of fourteen digits.
    EXPECT_EQ(AddListRecord(list, Record(QString())), 5);
    EXPECT_EQ(list.At(0).strTitle, QStringLiteral("abc"));
    EXPECT_EQ(list.At(1).strTitle, QStringLiteral("abc (1)"));
    EXPECT_EQ(list.At(2).strTitle, QStringLiteral("abc (2)"));
    EXPECT_EQ(list.At(3).strTitle, QStringLiteral("abc (1) (1)"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{14}$")).match(list.At(4).strTitle).hasMatch());
    for (int i = 0; i < list.Count(); ++i)
    {
        EXPECT_EQ(list.At(i).nSerial, i);
        EXPECT_EQ(list.At(i).nImage, -1);
    }
    EXPECT_TRUE(FindRecordTitle(list, QStringLiteral("abc (2)")));
    // Titles are compared with case.
    EXPECT_FALSE(FindRecordTitle(list, QStringLiteral("ABC")));
    FreeListRecords(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(FindRecordTitle(list, QStringLiteral("abc")));
}

TEST(GridRowTexts, ShowCountAndRemark)
{
    // Counts are padded with blanks to four places, longer ones kept whole, and -1 reads 未知. Other
    // attributes lose their top bit and are padded with zeros to eight digits: -5 is 0xFFFFFFFB,
    // leaving 0x7FFFFFFB or 2147483643; 0x80000010 leaves 16, shown as 00000016.
    struct Case
    {
        std::int32_t count, attr;
        QString countText, remark;
    } cases[] = {
        {-1, 0, QStringLiteral("未知"), QString()},
        {7, 3, QStringLiteral("   7"), QStringLiteral("加密相册")},
        {12345, 2, QStringLiteral("12345"), QStringLiteral("私密相册")},
        {0, 4, QStringLiteral("   0"), QStringLiteral("好友可见")},
        {1, -5, QStringLiteral("   1"), QStringLiteral("2147483643")},
        {1, static_cast<std::int32_t>(0x80000010u), QStringLiteral("   1"),
         QStringLiteral("00000016")},
    };
    for (const Case& c : cases)
    {
        ST_PERLISTRECORD record = Record(QStringLiteral("t"));
        record.nPicCount = c.count;
        record.nAttr = c.attr;
        const QStringList texts = GridRowTexts(record);
        // ASSERT, because the lines below index into the list.
        ASSERT_EQ(texts.size(), 5);
        EXPECT_EQ(texts[0], QStringLiteral("t"));
        EXPECT_EQ(texts[1], c.countText);
        EXPECT_EQ(texts[2], c.remark) << c.attr;
    }
}

} // namespace
