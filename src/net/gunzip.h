#pragma once

#include <QByteArray>

// The most a body may grow to in memory, inflated or as received: a larger
// one is a hostile answer, not a page or a picture.
constexpr qsizetype kMaxBodyBytes = qsizetype(512) * 1024 * 1024;

// Inflates a gzip or zlib stream (recognised by its header) and appends the
// result to out. True only when the stream ended; a damaged or cut stream
// leaves what could be inflated in out. Output beyond kMaxBodyBytes is not
// produced.
bool Gunzip(const char* bytes, qsizetype count, QByteArray& out);
