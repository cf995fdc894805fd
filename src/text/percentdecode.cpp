// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/percentdecode.h"

#include "text/codepage.h"

namespace
{

// The limit counts bytes after unescaping, so it can fall inside a multi-byte character.
constexpr qsizetype kMaxDecodedBytes = 1024;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QString PercentDecodeUtf8(QStringView text)
{
    const QByteArray bytes = WideToGbk(text);
    QByteArray decoded;
    decoded.reserve(qMin(bytes.size(), kMaxDecodedBytes));
    for (qsizetype i = 0; i < bytes.size() && decoded.size() < kMaxDecodedBytes; ++i)
    {
        if (bytes[i] != '%')
        {
            decoded.append(bytes[i]);
            continue;
        }
        const int high = i + 1 < bytes.size() ? HexValue(bytes[i + 1]) : -1;
        const int low = i + 2 < bytes.size() ? HexValue(bytes[i + 2]) : -1;
        // What was decoded before a broken or cut-off escape is still returned: "ab%4" gives "ab".
        if (high < 0 || low < 0)
            break;
        // "%E4%BD%A0" yields the three bytes E4 BD A0, which become one character only in the
        // final UTF-8 conversion.
        decoded.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return BytesToWide(decoded, CP_UTF8);
}
