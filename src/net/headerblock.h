// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

// The value of the first header line of that name in a raw header block
// (names compared ignoring letter case), trimmed; empty when it is missing.
QString HeaderValue(QStringView block, QStringView name);

// The status code of the block's status line, 0 when there is none.
int StatusCode(QStringView block);

// An HTTP date (IMF-fixdate, RFC 850 or asctime form) as ms since the epoch.
std::optional<std::int64_t> ParseHttpDate(QStringView text);

// The wait a "Retry-After:" line of the block asks for, in seconds or as a
// date (from nowMs, ms since the epoch); 0 without one, or where it cannot
// be read or has passed.
std::chrono::seconds RetryAfter(QStringView block, std::int64_t nowMs);
