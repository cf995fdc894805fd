// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class CStopSignal;

// The largest thumbnail file kept, in KB: a small picture of a listing is
// a few KB; anything far larger is no thumbnail and is not read.
constexpr int kMaxThumbnailKB = 2048;

// The file that holds the thumbnail of the item at a position:
// "tmp/<position>.jpg" in the program folder, whatever the picture's format.
QString ThumbnailPath(const QString& strAppDir, int position);

// Fetches an item's small picture, named by the listing from namedBy, into
// its thumbnail file, through the response cache and with the shared
// cookies. False when nothing usable came (no address, a failed fetch, a
// body over kMaxThumbnailKB, cancelled).
bool FetchThumbnailFile(const QString& address, const QString& namedBy, const QString& path,
                        const CStopSignal* pCancel);
