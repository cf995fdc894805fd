// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/gunzip.h"

#include <gtest/gtest.h>

#include "tests/support/testserver.h"

namespace
{

const QByteArray kPlain = QByteArray("<html>店铺宝贝 shop page</html>").repeated(500);

TEST(Gunzip, InflatesGzipAndZlibStreams)
{
    for (const QByteArray& packed : {GzipBytes(kPlain), ZlibBytes(kPlain)})
    {
        QByteArray out("kept:");
        EXPECT_TRUE(Gunzip(packed.constData(), packed.size(), out));
        EXPECT_EQ(out, "kept:" + kPlain);
    }
}

TEST(Gunzip, DamagedStreamsKeepWhatInflated)
{
    const QByteArray packed = GzipBytes(kPlain);
    QByteArray cut;
    EXPECT_FALSE(Gunzip(packed.constData(), packed.size() / 2, cut));
    EXPECT_FALSE(cut.isEmpty());
    EXPECT_TRUE(kPlain.startsWith(cut));

    QByteArray garbage;
    EXPECT_FALSE(Gunzip("plain text, not a stream", 24, garbage));
    EXPECT_TRUE(garbage.isEmpty());

    QByteArray empty;
    EXPECT_FALSE(Gunzip("", 0, empty));
    EXPECT_TRUE(empty.isEmpty());
}

// A stream whose deflate data is whole but whose tail is not: every byte of
// the page was produced, and the call that finds the fault must keep them.
TEST(Gunzip, DamagedTailKeepsTheWholeInflatedBody)
{
    const QByteArray gzip = GzipBytes(kPlain);
    const QByteArray zlib = ZlibBytes(kPlain);
    auto flipped = [](QByteArray bytes, qsizetype fromEnd)
    {
        bytes[bytes.size() - fromEnd] = static_cast<char>(bytes[bytes.size() - fromEnd] ^ 0x5A);
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray packed;
    } cases[] = {
        {"gzip check sum damaged", flipped(gzip, 8)}, {"gzip length damaged", flipped(gzip, 1)},
        {"gzip trailer cut off", gzip.chopped(8)},    {"gzip trailer cut in half", gzip.chopped(3)},
        {"zlib check sum damaged", flipped(zlib, 1)}, {"zlib check sum cut off", zlib.chopped(4)},
    };
    for (const Case& c : cases)
    {
        QByteArray out("kept:");
        EXPECT_FALSE(Gunzip(c.packed.constData(), c.packed.size(), out)) << c.name;
        EXPECT_EQ(out, "kept:" + kPlain) << c.name;
    }
}

TEST(Gunzip, DataAfterTheFirstStreamIsIgnored)
{
    const QByteArray packed = GzipBytes("first") + GzipBytes("second");
    QByteArray out;
    EXPECT_TRUE(Gunzip(packed.constData(), packed.size(), out));
    EXPECT_EQ(out, "first");
}

// Output stops at the limit, at the page limit unless another is given,
// however far the stream would go on.
TEST(Gunzip, OutputEndsAtTheLimit)
{
    const QByteArray packed = GzipBytes(QByteArray(kMaxPageBytes + 1, 'z'));
    QByteArray page("kept:");
    EXPECT_FALSE(Gunzip(packed.constData(), packed.size(), page));
    EXPECT_EQ(page.size(), 5 + kMaxPageBytes);
    QByteArray small;
    EXPECT_FALSE(Gunzip(packed.constData(), packed.size(), small, 10));
    EXPECT_EQ(small, QByteArray(10, 'z'));
}

} // namespace
