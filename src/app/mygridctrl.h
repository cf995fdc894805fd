#pragma once

#include <utility>
#include <vector>

#include <QTableWidget>

// The item grid (control 1003) on a table widget, with the operations the
// program uses: in the list layout the header is the fixed row and a click
// selects whole rows (Ctrl and Shift extend the selection).
class CMyGridCtrl : public QTableWidget
{
    Q_OBJECT

public:
    explicit CMyGridCtrl(QWidget* parent = nullptr);

    // Fixed rows (0 or 1: the header), rows and columns, no in-place editing,
    // the highlight colours, then the list mode.
    void ConfigureGrid(int fixedRows, int rows, int columns, bool listMode);

    // New last rows, one per (position, columns): column 0 shows "%04d" of
    // the row's number with the record's position as data value, then the
    // texts of columns 1 to 5.
    void AppendItemRows(const std::vector<std::pair<int, QStringList>>& rows);

    // Every row one line of text high: the rows hold single-line texts, so
    // one height fits them all without measuring each row.
    void AutoSizeRows();

    // The position of the record a row shows.
    int RowPosition(int row) const;
};
