// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "text/percentdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // A decoded byte never gives more than one UTF-16 unit.
    if (PercentDecodeUtf8(RemainingWideText(input)).size() > 1024)
        __builtin_trap();
    return 0;
}
