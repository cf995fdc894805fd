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

TEST(Gunzip, DataAfterTheFirstStreamIsIgnored)
{
    const QByteArray packed = GzipBytes("first") + GzipBytes("second");
    QByteArray out;
    EXPECT_TRUE(Gunzip(packed.constData(), packed.size(), out));
    EXPECT_EQ(out, "first");
}

} // namespace
