// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdlib>

#include "fuzz/fuzzinput.h"
#include "text/markertext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString start = ConsumeWideText(input, 8);
    const QString end = ConsumeWideText(input, 8);
    const int options = input.ConsumeIntegralInRange(0, 3);
    const QString original = RemainingWideText(input);

    QString text = original;
    const QString piece = TextBetween(start, end, options, text);
    if (piece.size() > original.size() || text.size() > original.size())
        std::abort();

    text = original;
    if (SkipPast(text, start, true) >= 0 && !original.endsWith(text))
        std::abort();
    text = original;
    if (CutAt(text, end) >= 0 && !original.startsWith(text))
        std::abort();

    QStringList list;
    const qsizetype count = SplitText(original, start, list);
    if (count != CountMarker(original, start))
        std::abort();
    if (count > 0 && list.join(start) != original)
        std::abort();

    text = original;
    ReplaceList(text, start, end);
    return 0;
}
