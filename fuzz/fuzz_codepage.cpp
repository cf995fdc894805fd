// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto count = static_cast<qsizetype>(size);
    for (int codePage : {CP_GBK, CP_BIG5, CP_EUCKR, CP_UTF8})
    {
        const QString text = BytesToWide(bytes, count, codePage);
        if (text.size() > count || text.contains(QChar(0)))
            __builtin_trap();
        WideToGbk(text);
    }
    const bool wellFormed = IsWellFormedUtf8(QByteArrayView(bytes, count));
    if (wellFormed && QString::fromUtf8(bytes, count).toUtf8() != QByteArrayView(bytes, count))
        __builtin_trap();
    return 0;
}
