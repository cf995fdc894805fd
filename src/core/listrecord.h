// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <QHash>
#include <QSet>
#include <QString>

// One listed item (an album in the window's words).
struct ST_PERLISTRECORD
{
    QString strTitle;  // valid and unique as a folder name within the list
    QString strUrl;    // item or offer page
    QString strPicUrl; // small picture, for the thumbnail view
    // Where the listing page or answer that named strUrl and strPicUrl came
    // from; empty when the user gave the address.
    QString strFoundOn;
    QString strExtra1;
    QString strExtra2;
    std::int32_t nPicCount = -1; // -1: unknown
    std::int32_t nAttr = 0;      // bit 0 encrypted, bit 1 private, bit 2 friends only
    std::int32_t nRating = 0;
    std::int32_t nSales = 0;
    std::int32_t nSerial = 0; // records in the list when this one was added
    std::int32_t nImage = -1; // thumbnail index, -1 until made
};

// The item list of the main window, in the order the readers found the
// items. The list job fills it on its thread while no other job reads it;
// the mutex keeps the sequence itself consistent for readers on other threads.
struct ST_ITEMLIST
{
    std::vector<std::unique_ptr<ST_PERLISTRECORD>> vecRecords;
    QSet<QString> titles; // strTitle of every record
    // For a title taken more than once, the number its last copy was marked
    // with: the next copy tries the numbers after it only.
    QHash<QString, unsigned> lastMarks;
    std::atomic<std::int32_t> nSelCount{0};
    mutable std::mutex mutex;

    int Count() const;
    // The record at a position; records stay in place until FreeListRecords.
    ST_PERLISTRECORD& At(int position) const;
};

// Adds a copy of the record with a cleaned, unique title ("abc", "abc (1)",
// "abc (2)", ...), its serial number and no thumbnail; returns the number of
// records now in the list.
int AddListRecord(ST_ITEMLIST& list, const ST_PERLISTRECORD& record);

// True when a record's title equals the title exactly.
bool FindRecordTitle(const ST_ITEMLIST& list, const QString& title);

// Deletes every record, the last first.
void FreeListRecords(ST_ITEMLIST& list);
