// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "download/takennames.h"

// Why an item of a download job was left without its done record. A reader
// that could not find every picture of its item says so in the item's task,
// so that a later download completes the item.
enum class ItemFailure : std::uint8_t
{
    None,
    PageNotRead,       // its page could not be fetched
    PageNotUnderstood, // its page named no picture the reader knows
    NoPictures,        // nothing named a picture of it
    Description,       // its description could not be read
    Transfer,          // a picture's transfer broke off or timed out
    Server,            // a picture's server answered with an error
    Size,              // a picture lay outside the size limits
    Address,           // a picture's address was refused
    NotStored,         // a picture could not be stored on this machine
    Daemon,            // the aria2 daemon did not store a picture
};

// One item of a download job as its reader fills it: the pictures found,
// named by the naming rules, for the pool to store, and what the reader
// learned of the item. Each item read has a task of its own, so that items
// can be read side by side.
struct ST_ITEMTASK
{
    // The item's place among the records the job took.
    int nItem = 0;
    // Address of each picture in page order; an entry may hold a second,
    // alternative address behind "\r\n".
    QStringList arrUrls;
    // File name of each picture, relative to strFolder, or an absolute path.
    QStringList arrNames;
    // The names of arrNames, for naming the next picture apart from them.
    CTakenNames takenNames;
    // Extra request header lines sent with each picture; may be empty.
    QStringList arrHeaders;
    // The positions in arrUrls of the item's videos, which come after its
    // pictures and have limits of their own.
    QList<qsizetype> arrVideos;
    // The item's main video as its reader found it, stored after its
    // pictures; empty when there is none or videos are not wanted.
    QString strVideoFound;
    // Where the page or answer that named the pictures came from; empty
    // when the user gave them.
    QString strNamedBy;
    // The job's save folder, and once the first picture is named, the
    // item's own folder within it; ends with "/".
    QString strFolder;
    // The save path the user chose: every folder and file of the job lies
    // inside it.
    QString strSaveRoot;
    // The log file that names paths refused and pictures not stored.
    QString strLogFile;
    // The item is read while another item's status lines show: its reader
    // leaves the status lines alone.
    bool bQuiet = false;
    // An earlier download stored the item (its done record names the first
    // picture found): the reader stops collecting it.
    bool bClosed = false;
    // The first picture of an earlier download of the item, from the done
    // record of its folder; empty when there is none.
    QString strDoneFirst;
    // The item's price as its page gives it, and the prefix it puts before
    // the names of the main pictures (empty unless the price goes into them).
    QString strPrice;
    QString strPricePrefix;
    // What the reader missed of the item; None when it read it whole.
    ItemFailure eShortfall = ItemFailure::None;
    // What the reader has to tell the user about the item; empty: nothing.
    QString strMessage;
    // The folders made for the item, in the order they were made, so that
    // a stopped job can take back those it left empty.
    QStringList arrMadeFolders;
};

// True when a picture name is an absolute path rather than a name within the
// item folder ("/..." here, or a drive form such as "D:\...").
bool IsAbsolutePictureName(const QString& name);

// Where a picture named name is stored: within the item folder, or at the
// absolute path it names; and the same for picture number picture of a task.
QString PicturePath(const QString& folder, const QString& name);
QString PicturePath(const ST_ITEMTASK& task, qsizetype picture);

// The most bytes one video may have; the slot's picture sizes do not hold
// for videos.
inline constexpr qint64 kMostVideoBytes = qint64(512) * 1024 * 1024;

// An entry of arrUrls: the address fetched first, and the alternative behind
// "\r\n" (empty when there is none).
QString FetchedAddress(const QString& entry);
QString AlternativeAddress(const QString& entry);
