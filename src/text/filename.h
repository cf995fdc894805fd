#pragma once

#include <QString>

// Makes a text valid as a file or folder name: entities decoded, runs of
// blanks folded, characters that names cannot hold removed, dots trimmed at
// the ends. With bGenerate an empty result, or one of 1000 characters or
// more, becomes the local time as "%Y%m%d%H%M%S".
void CleanFileName(QString& text, bool bGenerate);
