#pragma once

#include <QString>

// Writes a page text to a file for the user to send in: the byte-order mark
// FF FE and the text in UTF-16LE, replacing an earlier dump. A file that
// cannot be written is silently left as it was.
void DumpPageToLog(const QString& fileName, const QString& text);
