// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The characters of a page a dump keeps: its first MiB in UTF-16LE.
constexpr qsizetype kMaxDumpChars = 512 * 1024;

// Writes a page text to a file for the user to send in: the byte-order mark
// FF FE and the text in UTF-16LE, replacing an earlier dump. A page longer
// than kMaxDumpChars keeps its start, followed by a line that says the rest
// was cut. A file that cannot be written is silently left as it was.
void DumpPageToLog(const QString& fileName, const QString& text);

// Appends one line (ended by CR LF) to the same kind of file, starting it
// with the byte-order mark when it is new or empty. Lines from several
// threads never mix.
void AppendLogLine(const QString& fileName, const QString& line);
