#pragma once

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
