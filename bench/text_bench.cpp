// SPDX-License-Identifier: GPL-3.0-or-later

// Throughput of the marker operations and text conversions on whole pages.
// Bytes processed are the page's bytes as a shop serves them (GBK), so the
// MB/s figures compare with the page sizes the readers meet.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>

#include "text/codepage.h"
#include "text/entities.h"
#include "text/filename.h"
#include "text/markertext.h"
#include "text/striptags.h"

namespace
{

// Runs each text operation over a whole page of several megabytes and relates the time to the
// page's size in GBK. The benchmark argument picks the page: 0 the generated listing, 1 the one
// read from a file. Each page is built on first use and kept, and the benchmarks fetch it before
// their timed loop, so building it does not count. Operations that change their text in place get
// a new copy in each pass, and that copy is part of their figure.
const QString kItemMarker = QStringLiteral("<dl class=\"item ");

// A listing page of 20 000 item blocks, about 4 MB in GBK.
const QString& SyntheticListing()
{
    static const QString page = []
    {
        QString text = QStringLiteral(
            "<html><head><title>店铺宝贝</title></head><body><div class=\"shop-hesper-bd\">\r\n");
        for (int i = 0; i < 20000; ++i)
        {
            // The number is padded to nine digits, so every block has ids of equal length: i = 42
            // gives 5000000042. Prices run from 19.9 to 318.9 and repeat after 300 items.
            text +=
                QStringLiteral(
                    "<dl class=\"item \" data-id=\"5%1\"><dt class=\"photo\"><a href=\"http://item."
                    "taobao.com/item.htm?id=5%1\"><img alt=\"秋冬新款&nbsp;女装 &amp; 毛衣\" "
                    "src=\"http://"
                    "img.alicdn.com/i4/%1_60x60.jpg\"></a></dt><dd><span "
                    "class=\"c-price\">%2</span>"
                    "</dd></dl>\r\n")
                    .arg(i, 9, 10, QLatin1Char('0'))
                    .arg(19.9 + i % 300);
        }
        return text + QStringLiteral("</div></body></html>\r\n");
    }();
    return page;
}

// The real shop listing repeated to about 4 MB: its scripts hold bare "<".
const QString& RealListing()
{
    static const QString page = []
    {
        QFile file(QStringLiteral(KESTROW_REAL_FIXTURES "/taobao-listing-1.html"));
        // Without the file the page is empty, and the real listing's benchmarks run over no text.
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll();
        // The added 1 makes up for the rounding down: a file of 300000 bytes is repeated 13 + 1 =
        // 14 times, which gives 4.2 MB.
        return BytesToWide(bytes, CP_GBK).repeated((4 << 20) / bytes.size() + 1);
    }();
    return page;
}

const QString& PageOf(int which)
{
    return which == 0 ? SyntheticListing() : RealListing();
}

void SetPageBytes(benchmark::State& state, const QString& page)
{
    // Converting a page just to learn its size is slow, so it is done once per page. The address
    // can serve as the key because both pages are static objects that stay where they are.
    static QHash<const QString*, qint64> sizes;
    if (!sizes.contains(&page))
        sizes.insert(&page, WideToGbk(page).size());
    state.SetBytesProcessed(state.iterations() * sizes.value(&page));
    state.SetLabel(state.range(0) == 0 ? "synthetic listing" : "real listing");
}

void BM_SplitText(benchmark::State& state)
{
    const QString& page = PageOf(static_cast<int>(state.range(0)));
    QStringList list;
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitText(page, kItemMarker, list));
    // The list is reused by all passes, so this is the count the last one left.
    state.counters["pieces"] = static_cast<double>(list.size());
    SetPageBytes(state, page);
}

void BM_CountMarker(benchmark::State& state)
{
    const QString& page = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CountMarker(page, kItemMarker));
    SetPageBytes(state, page);
}

void BM_DecodeEntities(benchmark::State& state)
{
    const QString& page = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The copy shares its data with the page until the first write, which then detaches it.
        // The page stays as it was, and every pass decodes text not yet decoded.
        QString text = page;
        DecodeEntities(text);
        benchmark::DoNotOptimize(text.data());
    }
    SetPageBytes(state, page);
}

void BM_StripTags(benchmark::State& state)
{
    const QString& page = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(StripTags(page));
    SetPageBytes(state, page);
}

void BM_CleanFileName(benchmark::State& state)
{
    const QString& page = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        QString text = page;
        // The whole page is passed as if it were one file name, which measures the cost per
        // character rather than per call.
        CleanFileName(text, true);
        benchmark::DoNotOptimize(text.data());
    }
    SetPageBytes(state, page);
}

void BM_GbkRoundTrip(benchmark::State& state)
{
    const QString& page = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // One pass converts in both directions, but the page's bytes are counted once.
        const QByteArray bytes = WideToGbk(page);
        benchmark::DoNotOptimize(BytesToWide(bytes, CP_GBK).size());
    }
    SetPageBytes(state, page);
}

} // namespace

BENCHMARK(BM_SplitText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountMarker)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeEntities)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripTags)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanFileName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbkRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
