// SPDX-License-Identifier: GPL-3.0-or-later

// Naming the pictures of one item whose description names very many: the
// time must grow with their number, not with its square. Names of their own
// ("描述_N") and names all alike (numbered "(n)") are both measured.

#include <atomic>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/jobstates.h"
#include "download/downrun.h"
#include "download/itemtask.h"
#include "download/picturenaming.h"
#include "settings/softdata.h"
#include "tests/support/recordingport.h"

namespace
{

// Times AddPictureInfo filling one item task with count pictures. The inputs, the port and the run
// are made once, outside the timed loop, while each pass starts with an empty task, so names do
// not pile up from pass to pass. The two benchmarks below differ only in the wished name: one text
// for all pictures, or a text with the picture's number in it.
void NameDescriptionPictures(benchmark::State& state, bool bAlike)
{
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    RecordingPort port;
    ST_DOWNINPUTS inputs;
    ST_PERLISTRECORD record;
    record.strTitle = QStringLiteral("宝贝");
    record.strUrl = QStringLiteral("http://item.taobao.com/item.htm?id=1");
    inputs.records.append(record);
    inputs.nListed = 1;
    inputs.rules.nNameMode = 0;
    inputs.rules.nAlbumMode = 1;
    // The stop is built on this state and the run on the stop, so they are declared in this order
    // and destroyed in the reverse one.
    std::atomic<std::uint8_t> jobState{JOB_RUNNING};
    CDownStop stop(jobState);
    const CDownRun run(inputs, port, {}, stop);
    for (auto _ : state)
    {
        ST_ITEMTASK task;
        task.strFolder = folder.path() + QLatin1Char('/');
        task.strSaveRoot = task.strFolder;
        task.bQuiet = true;
        for (int n = 1; n <= count; ++n)
            AddPictureInfo(run, task, QStringLiteral("https://img.alicdn.com/d/%1.jpg").arg(n),
                           bAlike ? QStringLiteral("描述") : QStringLiteral("描述_%1").arg(n),
                           QString());
        benchmark::DoNotOptimize(task.arrNames.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_NamesOfTheirOwn(benchmark::State& state)
{
    NameDescriptionPictures(state, false);
}
void BM_NamesAllAlike(benchmark::State& state)
{
    NameDescriptionPictures(state, true);
}

// One pass per size keeps the largest case short. From one size to the next a linear cost grows
// about 10 times, a quadratic one about 100 times.
BENCHMARK(BM_NamesOfTheirOwn)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NamesAllAlike)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
