// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <utility>
#include <vector>

#include <QStringList>
#include <QTableView>

// The item grid (control 1003): a table view over a plain table of cells,
// each with a text and a data value. In the list layout the header is the
// fixed row and a click selects whole rows (Ctrl and Shift extend the
// selection). Rows are added in batches, one insertion per batch, and every
// row has the same height, so filling thousands of rows costs the window
// thread next to nothing.
class CThumbnailList;

// One cell of the grid as the thumbnail layout sets it.
struct ST_GRIDCELL
{
    int row = 0;
    int column = 0;
    QString strText;
    int nData = 0;
    int nImage = -1;          // index in the image list; -1: none
    bool bImageAbove = false; // the image above the text, not to its left
};

class CMyGridCtrl : public QTableView
{
    Q_OBJECT

public:
    explicit CMyGridCtrl(QWidget* parent = nullptr);

    // Fixed rows (0 or 1: the header), an empty grid of rows and columns, no
    // in-place editing, the highlight colours, then the list mode.
    void ConfigureGrid(int fixedRows, int rows, int columns, bool listMode);
    // The text of a column's cell in the fixed row.
    void SetHeaderText(int column, const QString& text);

    // New last rows, one per (position, columns): column 0 shows "%04d" of
    // the row's number with the record's position as data value, then the
    // texts of columns 1 to 5.
    void AppendItemRows(std::vector<std::pair<int, QStringList>> rows);

    // Every row one line of text high: the rows hold single-line texts, so
    // one height fits them all without measuring each row.
    void AutoSizeRows();

    int RowCount() const;
    // The position of the record a row shows (the data value of column 0).
    int RowPosition(int row) const;
    // The rows with at least one selected cell, in grid order.
    std::vector<int> SelectedRows() const;

    // The image list cells draw their images from (the window's thumbnails).
    void SetImageList(const CThumbnailList* images);
    // Sets cells, adding rows where a cell lies below the last row.
    void SetCells(const std::vector<ST_GRIDCELL>& cells);
    // The height of every row.
    void SetRowHeight(int height);
    // A cell's data value; -1 outside the grid.
    int CellData(int row, int column) const;
    // The selected cells as (row, column), rows from the top and within a
    // row columns from the left.
    std::vector<std::pair<int, int>> SelectedCells() const;

    // Kit operations of find and export. Rows are counted as RowCount()
    // counts them: the header is no row of its own.

    // 1 while the header shows (the list layout), 0 without it.
    int FixedRowCount() const;
    // The text a cell holds, as the core wrote it (the export writes it).
    QString CellText(int row, int column) const;
    // The text a cell shows: the words the core writes into the count and
    // remark columns show in the window's language.
    QString ShownText(int row, int column) const;
    // On: a click selects one row only (while the find window shows).
    // Off: Ctrl and Shift extend the selection.
    void SetSingleRowSelection(bool bSingle);
    // The row becomes the only selected one; no cell keeps the focus.
    void SelectOnlyRow(int row);
    // Scrolls vertically so that the row is the first below the header, as
    // far as the scroll range allows.
    void ScrollRowToTop(int row);

private:
    class CCells;
    CCells* m_pCells; // owned by the view as its parent
};
