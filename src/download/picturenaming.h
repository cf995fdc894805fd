// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include <QString>
#include <QStringList>

class CDownRun;
class CTakenNames;
struct ST_ITEMTASK;
struct ST_SAVESET;

// Names one picture that a page reader found for the task's item by the
// job's naming rules and appends it to the item's task; on the item's first picture it
// also makes the item folder and reads its done record. Folder and name
// together stay within 250 characters, and every name within the bytes the
// file system lets a name hold. With SAVE_SKIPDONE, a picture that an
// earlier download had as its first one closes the item (the task's
// bClosed) and is not added. Called on the thread that reads the item.
void AddPictureInfo(const CDownRun& run, ST_ITEMTASK& task, const QString& address,
                    const QString& nameText, const QString& headerText);

// Names an item's video as its own file "视频_N.mp4" in the item folder (N
// counting the item's videos from 1, whatever the naming rules) and appends
// it to the task as AddPictureInfo appends a picture: the item's first
// entry makes the item folder, an address an earlier download had first
// closes the item, and the name keeps to the same limits. Its position goes
// into the task's arrVideos.
void AddVideoInfo(const CDownRun& run, ST_ITEMTASK& task, const QString& address);

// True when the reader of the item stops collecting it: an earlier download
// stored it, or the job was stopped.
bool IsItemClosed(const CDownRun& run, const ST_ITEMTASK& task);

// Adds the pictures at addresses in their order, each named namePrefix and
// its position from 1; an empty entry is skipped and its number still
// counts. False when the reader must stop collecting the item.
bool AddNumberedPictures(const CDownRun& run, ST_ITEMTASK& task, const QStringList& addresses,
                         const QString& namePrefix);

// What the name of one picture depends on.
struct ST_PICTURENAMING
{
    QString strNameText;           // the reader's name text, or an absolute path
    QString strFetched;            // the address fetched first
    QString strTitle;              // the item's title
    QString strSequence;           // the picture's number within the item, from 1
    std::array<QString, 9> values; // what the escape codes ?1 to ?9 stand for
    qsizetype nFolderChars = 0;    // characters of the item folder the name goes into
};

// The file name of a picture by the naming rules: prefix, base and suffix
// with the escape codes and replacements applied, cleaned, cut to the path
// and name limits, with its extension, and marked "(n)" where a name of
// takenNames has it already. An absolute name text is kept apart from the
// cut of its last level. Needs nothing but its arguments; takenNames learns
// which marks are taken, and the caller adds the name once it uses it.
QString BuildPictureName(const ST_SAVESET& rules, const ST_PICTURENAMING& picture,
                         CTakenNames& takenNames);
// The same against a list of the names taken.
QString BuildPictureName(const ST_SAVESET& rules, const ST_PICTURENAMING& picture,
                         const QStringList& takenNames);

// The name of an item's video number: "视频_number.mp4", cleaned, cut to
// the path and name limits, and marked "(n)" where a name of takenNames has
// it already.
QString BuildVideoName(int number, qsizetype nFolderChars, CTakenNames& takenNames);

// Position in names of the first name equal to name, ignoring letter case;
// -1 when there is none.
int FindPictureName(const QStringList& names, const QString& name);

// True when the name ends in a picture extension (.jpeg .jpg .bmp .gif .png
// .tif, any letter case).
bool IsPictureExt(const QString& name);
