// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "text/codepage.h"
#include "text/decimal.h"

namespace
{

// Checks the reader of ini files and the number parsing beneath it. Most tests write bytes to a
// file in a temporary folder, open it with CIni and ask for strings and numbers by section and
// key. GetString and GetInt part ways on odd values, so several cases ask both about the same
// text. ParseUnsigned and ParseSigned are also tested directly, without a file.
class IniTest : public testing::Test
{
protected:
    // Every call replaces the same test.ini, so a CIni must be questioned before the next file is
    // written.
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("test.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

// Mixes CR LF and plain LF, and has blanks around one value, so that each encoding also goes
// through line splitting and trimming.
const QString kSample = QStringLiteral("; extension settings\r\n"
                                       "[淘宝]\r\n"
                                       "图片名中是否有价格 = 有 \r\n"
                                       "价格增减=-3\r\n"
                                       "\r\n"
                                       "[Instagram]\n"
                                       "图片获取方式=2\n");

QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    // Low byte first: 有 is U+6709 and becomes 09 67. Appending single characters keeps the zero
    // bytes that ASCII letters get as their high byte.
    for (QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF))
            .append(static_cast<char>(c.unicode() >> 8));
    return bytes;
}

TEST_F(IniTest, ReadsEveryEncodingAlike)
{
    // CIni is given only a path, so it has to tell the encodings apart by the bytes; the first and
    // the last have no byte-order mark to help.
    const QByteArray encodings[] = {
        kSample.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + kSample.toUtf8(),
        Utf16LeWithBom(kSample),
        WideToGbk(kSample),
    };
    for (const QByteArray& bytes : encodings)
    {
        CIni ini(Write(bytes));
        EXPECT_EQ(ini.GetString(u"淘宝", u"图片名中是否有价格"), QStringLiteral("有"));
        // GetInt returns an unsigned number, so -3 arrives as 0xFFFFFFFD and the cast turns it
        // back.
        EXPECT_EQ(static_cast<std::int32_t>(ini.GetInt(u"淘宝", u"价格增减", 0)), -3);
        EXPECT_EQ(ini.GetInt(u"Instagram", u"图片获取方式", 1), 2u);
    }
}

TEST_F(IniTest, BehavesLikeTheProfileReader)
{
    CIni ini(Write(QByteArrayLiteral("orphan=before any section\n"
                                     "[Shop]\n"
                                     "Name =  \"quoted value\"  \n"
                                     "name=second\n"
                                     "Empty=\n"
                                     "novalue\n"
                                     "eq=a=b\n"
                                     "[ shop ]\n"
                                     "Other=in the second section of the name\n"
                                     "[Next]\n"
                                     "Name=next\n")));
    // Names match in any case, and of two equal keys the first wins: "Name" and not the later
    // "name".
    EXPECT_EQ(ini.GetString(u"SHOP", u"NAME"), QStringLiteral("quoted value"));
    // Only the first "=" separates key and value.
    EXPECT_EQ(ini.GetString(u"shop", u"eq"), QStringLiteral("a=b"));
    // A key that is there with an empty value counts as found, so the default is not used.
    EXPECT_EQ(ini.GetString(u"Shop", u"Empty", QStringLiteral("default")), QString());
    // "[ shop ]" is the same name as "[Shop]", but the search ends with the first such section and
    // the two are not merged.
    EXPECT_EQ(ini.GetString(u"Shop", u"Other", QStringLiteral("default")),
              QStringLiteral("default"));
    EXPECT_EQ(ini.GetString(u"Shop", u"novalue", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.GetString(u"Next", u"Name"), QStringLiteral("next"));
    EXPECT_EQ(ini.GetString(u"Missing", u"Name", QStringLiteral("d")), QStringLiteral("d"));
    // Lines before the first section cannot be reached, not even with an empty section name.
    EXPECT_EQ(ini.GetString(u"", u"orphan", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.GetString(u"Shop", u"", QStringLiteral("d")), QStringLiteral("d"));
    // Unlike GetString, GetInt takes the default for an empty value. Text that is no number gives
    // 0 instead, as the next line shows.
    EXPECT_EQ(ini.GetInt(u"Shop", u"Empty", 7), 7u);
    EXPECT_EQ(ini.GetInt(u"Shop", u"Name", 7), 0u);
}

TEST_F(IniTest, OnePairOfEnclosingQuotesIsDropped)
{
    struct Case
    {
        const char* line; // as it stands in the file, after "v="
        const char* value;
        // Read from the text after the quotes are gone. An empty pair leaves nothing, so GetInt
        // gives its default 9, while a quote still in front of the digits gives 0.
        std::uint32_t number;
    } cases[] = {
        {"\"-3\"", "-3", 0xFFFFFFFDu},
        {"'-3'", "-3", 0xFFFFFFFDu},
        {"  \"12\"  ", "12", 12},
        {"\" 5 \"", " 5 ", 5},
        {"\"\"\"7\"\"", "\"\"7\"", 0},
        {"\"a\"b\"", "a\"b", 0},
        {"\"\"", "", 9},
        {"''", "", 9},
        // Only a value that begins and ends with the same quote loses it.
        {"\"", "\"", 0},
        {"'", "'", 0},
        {"\"8'", "\"8'", 0},
        {"'8\"", "'8\"", 0},
        {"\"8\" apples", "\"8\" apples", 0},
        {"8 \"apples\"", "8 \"apples\"", 8},
        {"8", "8", 8},
    };
    for (const Case& c : cases)
    {
        CIni ini(Write(QByteArray("[s]\nv=") + c.line + "\n"));
        EXPECT_EQ(ini.GetString(u"s", u"v", QStringLiteral("d")), QString::fromUtf8(c.value))
            << c.line;
        EXPECT_EQ(ini.GetInt(u"s", u"v", 9), c.number) << c.line;
    }
}

// A missing file acts like one without the section: both readers return the caller's default.
TEST_F(IniTest, MissingFileGivesDefaults)
{
    CIni ini(m_dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(ini.GetString(u"a", u"b", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ini.GetInt(u"a", u"b", 9), 9u);
}

TEST(ParseUnsigned, ReadsLikeStrtoul)
{
    // A minus sign wraps around, so -5 is 2^32 - 5, or 0xFFFFFFFB. Too large a number stops at
    // 0xFFFFFFFF, with or without the sign. Full-width digits are not digits here.
    struct Case
    {
        QString text;
        std::uint32_t expected;
    } cases[] = {
        {QStringLiteral("42"), 42},
        {QStringLiteral("  7 apples"), 7},
        {QStringLiteral("+3"), 3},
        {QStringLiteral("-5"), 0xFFFFFFFBu},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("4294967295"), 0xFFFFFFFFu},
        {QStringLiteral("4294967296"), 0xFFFFFFFFu},
        {QStringLiteral("-99999999999"), 0xFFFFFFFFu},
        {QStringLiteral("１２"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseUnsigned(c.text), c.expected) << c.text.toStdString();
}

TEST(ParseSigned, ReadsLikeAtoi)
{
    // Out-of-range numbers stop at the nearest limit: 2147483648 gives 2147483647. The lowest
    // value is written as -2147483647 - 1 because 2147483648 does not fit an int. A blank after
    // the sign ends the number, so "- 5" is 0.
    struct Case
    {
        QString text;
        std::int32_t expected;
    } cases[] = {
        {QStringLiteral("42"), 42},
        {QStringLiteral(" \t12abc"), 12},
        {QStringLiteral("+3"), 3},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("- 5"), 0},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("2147483648"), 2147483647},
        {QStringLiteral("-2147483648"), -2147483647 - 1},
        {QStringLiteral("-2147483649"), -2147483647 - 1},
        {QStringLiteral("99999999999999999999"), 2147483647},
        {QStringLiteral("１２"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSigned(c.text), c.expected) << c.text.toStdString();
}

TEST_F(IniTest, NumberIsReadFromTheFirst64Characters)
{
    CIni ini(
        Write(QByteArray("[s]\nn=") + QByteArray(63, ' ') + "5\nm=" + QByteArray(62, ' ') + "5\n"));
    // Values are trimmed before they are cut: both hold "5".
    EXPECT_EQ(ini.GetInt(u"s", u"n", 1), 5u);
    // The 7 is character 65 and falls to the cut, leaving only zeros; read in full, the value
    // would be 7.
    CIni zeros(Write(QByteArray("[s]\nn=") + QByteArray(64, '0') + "7\n"));
    EXPECT_EQ(zeros.GetInt(u"s", u"n", 1), 0u);
}

} // namespace
