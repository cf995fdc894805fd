// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "net/bodytext.h"
#include "net/urlsource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CUrlSource source;
    const int options = input.ConsumeIntegralInRange(0, 0x3F);
    source.m_bGzip = input.ConsumeBool();
    source.m_strRawHeaders = QString::fromLatin1(input.ConsumeRandomLengthString(256));
    source.m_cutStart = QByteArray::fromStdString(input.ConsumeRandomLengthString(8));
    source.m_cutEnd = QByteArray::fromStdString(input.ConsumeRandomLengthString(8));
    source.m_body = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    LooksLikeUtf8(source.m_body);
    const QString text = source.GetBodyText(options);
    if (text.contains(QChar(0)))
        __builtin_trap();
    return 0;
}
