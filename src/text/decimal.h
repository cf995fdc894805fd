// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QStringView>

// An unsigned decimal number as C's strtoul reads it: leading white space
// skipped, an optional sign (minus negates modulo 2^32), digits up to the
// first other character; no digits give 0, a value beyond 32 bits gives the
// largest 32-bit number.
std::uint32_t ParseUnsigned(QStringView text);

// A signed decimal number as C's atoi reads it: the same white space, sign
// and digits; no digits give 0, a value beyond the 32-bit signed range gives
// the nearest end of that range.
std::int32_t ParseSigned(QStringView text);
