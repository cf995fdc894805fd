// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/batchlist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/batchresume.h"

namespace
{

// Checks how a batch file becomes a list of numbered entries, which shop site an address belongs
// to, and how the line a batch stopped at is remembered. The parsing cases work on bytes in
// memory, and BatchFileTest adds real files in a temporary folder. Both compare their entries
// through ExpectLines. A resume line is saved for a batch that was read, and is given back only
// while path and content still match.
struct BatchLine
{
    int nLine;
    const char* text;
    bool bAddress;
};

// The lines hold just the entries expected to come out. Skipped lines are left out, and their
// absence shows as a gap in the line numbers.
struct BatchCase
{
    const char* name;
    QByteArray bytes;
    std::vector<BatchLine> lines;
};

void ExpectLines(const QList<ST_BATCHENTRY>& entries, const std::vector<BatchLine>& lines,
                 const char* name)
{
    // Equal sizes make the indexing below valid. A failed ASSERT leaves only this helper, so the
    // caller goes on with its next case; the name tells which one failed.
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(lines.size())) << name;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const ST_BATCHENTRY& entry = entries[static_cast<qsizetype>(i)];
        EXPECT_EQ(entry.nLine, lines[i].nLine) << name << " entry " << i;
        EXPECT_EQ(entry.strText, QString::fromUtf8(lines[i].text)) << name << " entry " << i;
        EXPECT_EQ(entry.bAddress, lines[i].bAddress) << name << " entry " << i;
    }
}

// Blank lines and comments are skipped without losing the count of lines,
// so that a bad line is told by the number an editor shows.
TEST(ParseBatchList, ReadsAddressesAndNumbersEveryLine)
{
    const BatchCase cases[] = {
        {"empty", "", {}},
        {"one address", "http://shop1.taobao.com/", {{1, "http://shop1.taobao.com/", true}}},
        {"blank and comment lines",
         "\n# my suppliers\n   \nhttp://shop1.taobao.com/\n\t# https://shop2.taobao.com/\n"
         "https://detail.tmall.com/item.htm?id=7\n",
         {{4, "http://shop1.taobao.com/", true},
          {6, "https://detail.tmall.com/item.htm?id=7", true}}},
        {"bad lines keep their numbers",
         "http://shop1.taobao.com/\nnot an address\n\nhttp://example.com/shop\n"
         "https://shop9.1688.com/\nftp://shop3.taobao.com/\nhttp://shop1.taobao.com/ x\n",
         {{1, "http://shop1.taobao.com/", true},
          {2, "not an address", false},
          {4, "http://example.com/shop", false},
          {5, "https://shop9.1688.com/", true},
          {6, "ftp://shop3.taobao.com/", false},
          {7, "http://shop1.taobao.com/ x", false}}},
        {"a byte-order mark",
         "\xEF\xBB\xBFhttp://shop1.taobao.com/\n",
         {{1, "http://shop1.taobao.com/", true}}},
        {"a byte-order mark before a comment",
         "\xEF\xBB\xBF# list\nhttp://shop1.taobao.com/\n",
         {{2, "http://shop1.taobao.com/", true}}},
        {"CR LF line ends",
         "# list\r\nhttp://shop1.taobao.com/\r\n\r\nhttps://shop2.taobao.com/\r\n",
         {{2, "http://shop1.taobao.com/", true}, {4, "https://shop2.taobao.com/", true}}},
        {"no line end after the last line",
         "http://shop1.taobao.com/\nhttp://shop2.taobao.com/",
         {{1, "http://shop1.taobao.com/", true}, {2, "http://shop2.taobao.com/", true}}},
        {"a host that only looks like a shop's",
         "http://taobao.com.example/\nhttp://faketaobao.com/\n",
         {{1, "http://taobao.com.example/", false}, {2, "http://faketaobao.com/", false}}},
        {"Chinese text",
         "店铺\nhttp://shop1.taobao.com/search.htm?q=围巾\n",
         {{1, "店铺", false}, {2, "http://shop1.taobao.com/search.htm?q=围巾", true}}},
    };
    for (const BatchCase& c : cases)
        ExpectLines(ParseBatchList(c.bytes), c.lines, c.name);
}

TEST(BatchSite, NamesTheSiteOfAShopAddress)
{
    // The site is found whatever the case of the host and is given in lower case. The bare domain
    // counts too. Without a scheme, as in "shop1.taobao.com", the result is empty, just as for a
    // foreign host.
    const struct
    {
        const char* address;
        const char* site;
    } cases[] = {
        {"http://shop1.taobao.com/", "taobao.com"},
        {"https://item.taobao.com/item.htm?id=1", "taobao.com"},
        {"https://detail.tmall.com/item.htm?id=1", "tmall.com"},
        {"https://SHOP7.TMALL.COM/", "tmall.com"},
        {"https://shop9.1688.com/page/offerlist.htm", "1688.com"},
        {"https://detail.1688.com/offer/1.html", "1688.com"},
        {"http://taobao.com/", "taobao.com"},
        {"http://example.com/", ""},
        {"shop1.taobao.com", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchSite(QString::fromUtf8(c.address)), QString::fromUtf8(c.site)) << c.address;
}

// Gives each test its own temporary folder, which serves both as the place of the batch files and
// as the application folder that holds the resume line.
class BatchFileTest : public testing::Test
{
protected:
    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed as it goes out of scope here, so its content is on disk before the
        // caller opens the path.
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(BatchFileTest, AFileThatIsNotThereIsNotRead)
{
    EXPECT_FALSE(ReadBatchList(m_dir.filePath(QStringLiteral("missing.txt"))));
    // A folder exists but cannot be read as a list, so it gives no value, just like a missing
    // file.
    EXPECT_FALSE(ReadBatchList(m_dir.path()));
    const std::optional<ST_BATCHLIST> read =
        ReadBatchList(Write(QStringLiteral("shops.txt"), "\r\nhttp://shop1.taobao.com/\r\n"));
    // The lines below dereference the optional, so an empty one must end the test here.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->strPath, m_dir.filePath(QStringLiteral("shops.txt")));
    ExpectLines(read->entries, {{2, "http://shop1.taobao.com/", true}}, "file");
}

// The line a check stopped a batch at holds for the same file with the same
// content; another file, or the file edited, starts from the top.
TEST_F(BatchFileTest, TheLineACheckStoppedAtHoldsForTheSameFileOnly)
{
    const QString path = Write(QStringLiteral("shops.txt"), "http://a.taobao.com/\n");
    const ST_BATCHLIST batch = *ReadBatchList(path);
    // 0 stands for "nothing saved": the batch starts from the top.
    EXPECT_EQ(ReadBatchResume(AppDir(), batch), 0);
    ASSERT_TRUE(SaveBatchResume(AppDir(), batch, 7));
    // The number comes back as it was saved; it is not held against the length of the list, which
    // has one line here.
    EXPECT_EQ(ReadBatchResume(AppDir(), batch), 7);

    // Same path, other content: the saved line could now point at a different shop, so it no
    // longer holds.
    ST_BATCHLIST edited = batch;
    edited.content += "http://b.taobao.com/\n";
    EXPECT_EQ(ReadBatchResume(AppDir(), edited), 0);
    // The reverse case, with the same content under another path.
    ST_BATCHLIST other = batch;
    other.strPath = m_dir.filePath(QStringLiteral("other.txt"));
    EXPECT_EQ(ReadBatchResume(AppDir(), other), 0);

    // After clearing, even the batch that matched a moment ago starts from the top.
    ClearBatchResume(AppDir());
    EXPECT_EQ(ReadBatchResume(AppDir(), batch), 0);
}

} // namespace
