// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/gunzip.h"

#include <algorithm>

#include <zlib.h>

namespace
{

constexpr int kWindowBitsAutoHeader = 15 + 32;
constexpr int kOutputChunk = 8192;

} // namespace

bool Gunzip(const char* bytes, qsizetype count, QByteArray& out, qsizetype limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, kWindowBitsAutoHeader) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream.avail_in = static_cast<uInt>(std::min<qsizetype>(count, 0x7FFFFFFF));
    const qsizetype end = out.size() + limit;
    char chunk[kOutputChunk];
    int status = Z_OK;
    while (status == Z_OK && out.size() < end)
    {
        const auto room = static_cast<uInt>(std::min<qsizetype>(kOutputChunk, end - out.size()));
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = room;
        status = inflate(&stream, Z_NO_FLUSH);
        // The call that meets damaged data may still have produced bytes before it.
        out.append(chunk, room - static_cast<qsizetype>(stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}
