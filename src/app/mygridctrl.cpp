// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mygridctrl.h"

#include <algorithm>

#include <QAnyStringView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "app/thumbnaillist.h"
#include "list/gridrows.h"

namespace
{

// The role under which a cell's data value is read.
constexpr int kDataRole = Qt::UserRole;
// The role that tells the painter to draw a cell's image above its text.
constexpr int kImageAboveRole = Qt::UserRole + 1;
// The columns from this one on (the count and the remark of the list layout)
// may hold a word of the core's; those before it hold numbers and shop data.
constexpr int kFirstWordColumn = 2;

// The text a cell of the column shows.
QString ShownCellText(const QString& text, int column)
{
    // Counts and numbers start with a space or a digit: only other texts
    // are compared with the words.
    if (column < kFirstWordColumn || text.isEmpty() || text.front().unicode() < 0x80)
        return text;
    // A cell keeps the word as the core wrote it, which is what the export
    // writes; the grid shows it in the window's language.
    for (const char* word : kGridRowWords)
    {
        if (QAnyStringView::equal(text, word))
            return QCoreApplication::translate("GridRows", word);
    }
    return text;
}

// Draws a cell's image above its text where the cell asks for it (the
// thumbnail layout), to the left of it elsewhere.
class CCellPainter : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(kImageAboveRole).toBool())
            return;
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignHCenter | Qt::AlignTop;
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    }
};

} // namespace

// The cells of the grid, row after row. Texts and data values are read on
// demand by the view; nothing is created per cell beyond its text.
class CMyGridCtrl::CCells : public QAbstractTableModel
{
public:
    struct Cell
    {
        QString strText;
        int nData = 0;
        int nImage = -1;          // index in the image list; -1: none
        bool bImageAbove = false; // the image is drawn above the text
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || m_nColumns == 0 ? 0
                                                   : static_cast<int>(m_cells.size()) / m_nColumns;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_nColumns;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Cell& cell = At(index.row(), index.column());
        if (role == Qt::DisplayRole)
            return ShownCellText(cell.strText, index.column());
        if (role == kDataRole)
            return cell.nData;
        if (role == Qt::DecorationRole && cell.nImage >= 0 && m_pImages != nullptr)
            return m_pImages->At(cell.nImage);
        if (role == kImageAboveRole)
            return cell.bImageAbove;
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_headers.size())
            return m_headers[section];
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    const Cell& At(int row, int column) const
    {
        return m_cells[static_cast<std::size_t>(row) * m_nColumns + column];
    }

    void Reset(int rows, int columns)
    {
        beginResetModel();
        m_nColumns = columns;
        m_cells.assign(static_cast<std::size_t>(rows) * columns, {});
        m_headers = QStringList(columns, QString());
        endResetModel();
    }

    void SetHeader(int column, const QString& text)
    {
        m_headers[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    void AppendRows(std::vector<std::pair<int, QStringList>> rows)
    {
        if (rows.empty() || m_nColumns == 0)
            return;
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        int row = first;
        for (auto& [position, columns] : rows)
        {
            ++row;
            m_cells.push_back({QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0')), position});
            for (int column = 1; column < m_nColumns; ++column)
                m_cells.push_back(
                    {column - 1 < columns.size() ? std::move(columns[column - 1]) : QString()});
        }
        endInsertRows();
    }

    // Sets cells, adding empty rows below the last where a cell lies beyond
    // it; one notice of change for the rows touched.
    void SetCells(const std::vector<ST_GRIDCELL>& cells)
    {
        if (cells.empty() || m_nColumns == 0)
            return;
        int lastRow = -1;
        int firstRow = rowCount();
        for (const ST_GRIDCELL& cell : cells)
        {
            lastRow = std::max(lastRow, cell.row);
            firstRow = std::min(firstRow, cell.row);
        }
        if (lastRow >= rowCount())
        {
            beginInsertRows({}, rowCount(), lastRow);
            m_cells.resize(static_cast<std::size_t>(lastRow + 1) * m_nColumns);
            endInsertRows();
        }
        for (const ST_GRIDCELL& cell : cells)
        {
            if (cell.column < 0 || cell.column >= m_nColumns || cell.row < 0)
                continue;
            m_cells[static_cast<std::size_t>(cell.row) * m_nColumns + cell.column] = {
                cell.strText, cell.nData, cell.nImage, cell.bImageAbove};
        }
        emit dataChanged(index(firstRow, 0), index(lastRow, m_nColumns - 1));
    }

    void SetImages(const CThumbnailList* images) { m_pImages = images; }

private:
    const CThumbnailList* m_pImages = nullptr;
    int m_nColumns = 0;
    std::vector<Cell> m_cells;
    QStringList m_headers;
};

CMyGridCtrl::CMyGridCtrl(QWidget* parent) : QTableView(parent), m_pCells(new CCells(this))
{
    setModel(m_pCells);
    setItemDelegate(new CCellPainter(this));
    // Cells hold one line each: a text wider than its column is cut short
    // with an ellipsis rather than laid out over several lines.
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Set once, not per layout: the find window's single-row selection
    // lasts until it is closed, across refills of the grid.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CMyGridCtrl::ConfigureGrid(int fixedRows, int rows, int columns, bool listMode)
{
    horizontalHeader()->setVisible(fixedRows > 0);
    m_pCells->Reset(rows > fixedRows ? rows - fixedRows : 0, columns);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        colours.setColor(group, QPalette::Highlight, QColor(199, 227, 227));
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
    setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void CMyGridCtrl::SetHeaderText(int column, const QString& text)
{
    m_pCells->SetHeader(column, text);
}

void CMyGridCtrl::AppendItemRows(std::vector<std::pair<int, QStringList>> rows)
{
    m_pCells->AppendRows(std::move(rows));
}

void CMyGridCtrl::AutoSizeRows()
{
    SetRowHeight(fontMetrics().height() + 8);
}

int CMyGridCtrl::RowCount() const
{
    return m_pCells->rowCount();
}

int CMyGridCtrl::RowPosition(int row) const
{
    return row >= 0 && row < RowCount() ? m_pCells->At(row, 0).nData : -1;
}

std::vector<int> CMyGridCtrl::SelectedRows() const
{
    std::vector<bool> selected(static_cast<std::size_t>(RowCount()), false);
    for (const QItemSelectionRange& range : selectionModel()->selection())
    {
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[row] = true;
    }
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row)
    {
        if (selected[row])
            rows.push_back(row);
    }
    return rows;
}

void CMyGridCtrl::SetImageList(const CThumbnailList* images)
{
    m_pCells->SetImages(images);
}

void CMyGridCtrl::SetCells(const std::vector<ST_GRIDCELL>& cells)
{
    m_pCells->SetCells(cells);
}

void CMyGridCtrl::SetRowHeight(int height)
{
    // Setting the height walks every row; it is the same after each fill.
    if (verticalHeader()->defaultSectionSize() != height)
        verticalHeader()->setDefaultSectionSize(height);
}

int CMyGridCtrl::CellData(int row, int column) const
{
    return row >= 0 && row < RowCount() && column >= 0 && column < m_pCells->columnCount()
               ? m_pCells->At(row, column).nData
               : -1;
}

std::vector<std::pair<int, int>> CMyGridCtrl::SelectedCells() const
{
    QModelIndexList selected = selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b)
              { return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column()); });
    std::vector<std::pair<int, int>> cells;
    cells.reserve(static_cast<std::size_t>(selected.size()));
    for (const QModelIndex& index : selected)
        cells.emplace_back(index.row(), index.column());
    return cells;
}

int CMyGridCtrl::FixedRowCount() const
{
    return horizontalHeader()->isHidden() ? 0 : 1;
}

QString CMyGridCtrl::CellText(int row, int column) const
{
    return m_pCells->At(row, column).strText;
}

QString CMyGridCtrl::ShownText(int row, int column) const
{
    return ShownCellText(CellText(row, column), column);
}

void CMyGridCtrl::SetSingleRowSelection(bool bSingle)
{
    setSelectionMode(bSingle ? QAbstractItemView::SingleSelection
                             : QAbstractItemView::ExtendedSelection);
}

void CMyGridCtrl::SelectOnlyRow(int row)
{
    selectionModel()->clear();
    selectionModel()->select(m_pCells->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CMyGridCtrl::ScrollRowToTop(int row)
{
    // Rows added since the view last laid itself out count for the scroll
    // range. Scrolling to a cell would also bring its column into view; only
    // the vertical position changes here.
    executeDelayedItemsLayout();
    const int horizontal = horizontalScrollBar()->value();
    scrollTo(m_pCells->index(row, 0), QAbstractItemView::PositionAtTop);
    horizontalScrollBar()->setValue(horizontal);
}
