// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/headerblock.h"

#include <algorithm>
#include <ctime>

#include <curl/curl.h>

QString HeaderValue(QStringView block, QStringView name)
{
    for (QStringView line : block.tokenize(u'\n'))
    {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0 || line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        return line.sliced(colon + 1).trimmed().toString();
    }
    return {};
}

int StatusCode(QStringView block)
{
    if (!block.startsWith(u"HTTP/"))
        return 0;
    const qsizetype space = block.indexOf(u' ');
    if (space < 0)
        return 0;
    bool ok = false;
    const int code =
        block.sliced(space + 1, qMin<qsizetype>(3, block.size() - space - 1)).toInt(&ok);
    return ok ? code : 0;
}

namespace
{

// True when a word starts with a sign and a digit, as "-5" or "+0100" do.
bool HasSignedNumber(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
    {
        if ((text[i] == u'-' || text[i] == u'+') && text[i + 1].isDigit() &&
            (i == 0 || text[i - 1].isSpace()))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::int64_t> ParseHttpDate(QStringView text)
{
    // The three forms: "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94
    // 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994". Each gives the time with
    // seconds and no signed number; curl also takes a time without seconds
    // and reads "-5" as a year, so those are refused first.
    if (text.count(u':') != 2 || HasSignedNumber(text))
        return std::nullopt;
    // curl reads the fields in UTC itself, without the C library's local-time
    // conversion (which is not safe on every thread).
    const time_t seconds = curl_getdate(text.toLatin1().constData(), nullptr);
    if (seconds == -1)
        return std::nullopt;
    return std::int64_t(seconds) * 1000;
}

std::chrono::seconds RetryAfter(QStringView block, std::int64_t nowMs)
{
    const QString value = HeaderValue(block, u"Retry-After");
    bool bNumber = false;
    const qint64 seconds = value.toLongLong(&bNumber);
    if (bNumber)
        return std::chrono::seconds(std::max<qint64>(seconds, 0));
    const std::optional<std::int64_t> when = ParseHttpDate(value);
    if (!when || *when <= nowMs)
        return std::chrono::seconds(0);
    return std::chrono::ceil<std::chrono::seconds>(std::chrono::milliseconds(*when - nowMs));
}
