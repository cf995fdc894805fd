// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QString>

class CMyGridCtrl;

// Searches the texts the grid's cells show (CMyGridCtrl::ShownText, in the
// window's language) from the row after startRow (forward) or before it
// (backward), every column of a row from the first, the number column
// included. Rows are counted as CMyGridCtrl::RowCount() counts them:
// a start of -1 searches forward from the first row, RowCount() backward
// from the last. The first matching row is selected alone and scrolled to
// the top. With wholeCell a cell matches when its text equals the keyword,
// otherwise when it contains it. An empty keyword is shown as a message and
// counts as found, so that the caller does not search again; false when no
// row matched, and then nothing changes.
bool FindInGrid(CMyGridCtrl& grid, int startRow, bool forward, bool ignoreCase, bool wholeCell,
                QString keyword, const std::function<void(const QString&)>& showMessage);
