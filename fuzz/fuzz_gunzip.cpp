// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "net/gunzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray out("prefix");
    const bool ended =
        Gunzip(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size), out);
    if (!out.startsWith("prefix") || (ended && size == 0))
        __builtin_trap();
    return 0;
}
