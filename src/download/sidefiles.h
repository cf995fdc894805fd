// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

class IWindowPort;

// Trims the path, makes it end with "/" and creates every missing folder
// level from the root; a level that cannot be created, or that is a file,
// is shown by its path in a message box and the result is false. The levels
// it created are appended to made, when given.
bool EnsureSavePath(IWindowPort& port, QString& path, QStringList* made = nullptr);

// Removes those of the folders that are empty, the last first: what a
// stopped job made and left without a file.
void RemoveEmptyFolders(const QStringList& folders);

// Sets the access and modification times of an existing folder or file to
// time (seconds since 1970-01-01 UTC); nothing happens for 0 or a missing path.
void StampFolderTime(const QString& folder, std::int64_t time);
void StampFileTime(const QString& file, std::int64_t time);

// The done record "pic.xaj" of an item folder (ending with "/"): the address
// of the item's first picture (the one fetched first when the entry holds an
// alternative), UTF-16LE without byte-order mark. Reading gives the text up
// to the first line feed, or an empty text when there is no record.
void WriteDoneRecord(const QString& address, const QString& folder);
QString DoneRecordPath(const QString& folder);
QString ReadDoneRecord(const QString& folder);

// Writes an item's picture addresses to a list file for a download manager:
// GBK, one address per line, each ended by CR LF.
void WriteThunderList(const QString& fileName, const QStringList& addresses);
