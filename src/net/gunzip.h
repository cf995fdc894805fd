// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The most a page may grow to in memory, as received or inflated. Real pages
// stay below 1 MB; a larger body is a hostile answer, not a page.
constexpr qsizetype kMaxPageBytes = qsizetype(32) * 1024 * 1024;

// Inflates a gzip or zlib stream (recognised by its header) and appends the
// result to out. True only when the stream ended; a damaged or cut stream
// leaves what could be inflated in out. No more than limit bytes are
// appended: a stream that would give more ends there, and the result is false.
bool Gunzip(const char* bytes, qsizetype count, QByteArray& out, qsizetype limit = kMaxPageBytes);
