// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Makes a text valid as a file or folder name: entities decoded, runs of
// blanks folded, characters that names cannot hold removed, dots and blanks
// trimmed at the ends. The result is never "." or "..", and cleaning it
// again never makes it so. With bGenerate an empty result, or one of 1000 characters or
// more, becomes the local time as "%Y%m%d%H%M%S".
void CleanFileName(QString& text, bool bGenerate);

// The most bytes a file or folder name may hold in this file system (UTF-8).
constexpr int kMaxNameBytes = 255;

// Cuts whole characters off the end of a name (a surrogate pair stays whole)
// until its UTF-8 bytes, plus reservedBytes for what will follow it, fit in
// kMaxNameBytes.
void FitNameBytes(QString& name, int reservedBytes);

// Cuts a name to its first limit characters (empty for a limit of 0 or less);
// a surrogate pair that the limit would split is dropped whole, so the cut
// never leaves half a character at the end.
void CutWholeChars(QString& name, qsizetype limit);
