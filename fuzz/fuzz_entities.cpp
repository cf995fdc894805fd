// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "tests/text/literalreference.h"
#include "text/entities.h"
#include "text/striptags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString text = RemainingWideText(input);
    // The literal steps are slow on long texts; compare where they are quick.
    const bool compare = text.size() <= 512;
    const QString stripped = StripTags(text);
    if (compare && stripped != StripTagsLiterally(text))
        __builtin_trap();
    QString decoded = text;
    DecodeEntities(decoded);
    if (compare && decoded != DecodeEntitiesLiterally(text))
        __builtin_trap();
    return 0;
}
