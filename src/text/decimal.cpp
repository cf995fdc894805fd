// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/decimal.h"

#include <algorithm>
#include <limits>

namespace
{

// Larger than any 32-bit magnitude: reading stops growing a number there,
// which is all either reader needs to know about a longer one.
constexpr std::uint64_t kMagnitudeCap = 0x100000000ull;

struct DecimalText
{
    bool negative = false;
    std::uint64_t magnitude = 0; // at most kMagnitudeCap
};

DecimalText ReadDecimal(QStringView text)
{
    DecimalText number;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        number.negative = text[i] == u'-';
        ++i;
    }
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    {
        const std::uint64_t digit = text[i].unicode() - u'0';
        number.magnitude = std::min(number.magnitude * 10 + digit, kMagnitudeCap);
    }
    return number;
}

} // namespace

std::uint32_t ParseUnsigned(QStringView text)
{
    const DecimalText number = ReadDecimal(text);
    if (number.magnitude > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    const auto value = static_cast<std::uint32_t>(number.magnitude);
    return number.negative ? 0u - value : value;
}

std::int32_t ParseSigned(QStringView text)
{
    const DecimalText number = ReadDecimal(text);
    const auto value = static_cast<std::int64_t>(number.magnitude);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        number.negative ? -value : value, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}
