#pragma once

#include <QStringList>

class CVantrelCore;
struct ST_PERLISTRECORD;

// The longest title a grid row shows; the record keeps the cut title.
constexpr int kMaxShownTitle = 80;

// Texts of columns 1 to 5 of a record's row in the list layout.
QStringList GridRowTexts(const ST_PERLISTRECORD& record);

// Shows the record at a position of the item list as a new last grid row,
// unless the current filter leaves it out.
void FillGridRow(CVantrelCore& core, int position);

// What the readers do with each item they find: add it to the item list and
// show its row.
void AddAndShowRecord(CVantrelCore& core, const ST_PERLISTRECORD& record);
