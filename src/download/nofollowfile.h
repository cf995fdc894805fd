// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>

// Opens a file of the save path for reading, writing (WriteOnly with
// Truncate) or appending (Append, with ExistingOnly when it must exist),
// without following a symbolic link of that name: a link there was made by
// someone else and would lead the write elsewhere. A new file gets mode
// 0666 narrowed by the umask. False when the file cannot be opened so.
bool OpenWithoutFollowing(QFile& file, QIODevice::OpenMode mode);
