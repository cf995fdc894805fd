// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QStringList>
#include <QtGlobal>

class CThumbnailPrefetch;
class CVantrelCore;
struct ST_PERLISTRECORD;

// The longest title a grid row shows; the record keeps the cut title.
constexpr int kMaxShownTitle = 80;

// m_nPreviewState: the user interrupted a change of layout.
constexpr std::uint8_t PREVIEW_STOP = 2;

// The words of the count and remark columns: an unknown count, and the
// remarks of an encrypted, a private and a friends-only album. They stay
// Chinese in the rows, as the export writes them; the window translates
// them (context "GridRows") where it shows them.
inline constexpr const char* kGridRowWords[] = {
    QT_TRANSLATE_NOOP("GridRows", "未知"),
    QT_TRANSLATE_NOOP("GridRows", "加密相册"),
    QT_TRANSLATE_NOOP("GridRows", "私密相册"),
    QT_TRANSLATE_NOOP("GridRows", "好友可见"),
};

// Texts of columns 1 to 5 of a record's row in the list layout.
QStringList GridRowTexts(const ST_PERLISTRECORD& record);

// Shows the record at a position of the item list: in the list layout as a
// new last grid row, unless the current filter leaves it out; in the
// thumbnail layout as its cell, with its thumbnail fetched and scaled the
// first time (by the prefetch when one is given, else here). A title longer
// than kMaxShownTitle is cut in the record.
void FillGridRow(CVantrelCore& core, int position, CThumbnailPrefetch* prefetch = nullptr);

// Shows every record of the item list in the emptied grid, leaving out what
// the filter leaves out (the thumbnails fetched several at a time), and stops early when the user
// interrupts the change of layout (m_nPreviewState PREVIEW_STOP). The filter serves this one
// refill: it is emptied afterwards, and m_nPreviewState returns to idle. Returns 1.
int RefillGrid(CVantrelCore& core);

// What the readers do with each item they find: add it to the item list and
// show its row.
void AddAndShowRecord(CVantrelCore& core, const ST_PERLISTRECORD& record);
