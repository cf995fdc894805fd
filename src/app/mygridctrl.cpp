#include "app/mygridctrl.h"

#include <QHeaderView>

CMyGridCtrl::CMyGridCtrl(QWidget* parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

void CMyGridCtrl::ConfigureGrid(int fixedRows, int rows, int columns, bool listMode)
{
    horizontalHeader()->setVisible(fixedRows > 0);
    setRowCount(rows > fixedRows ? rows - fixedRows : 0);
    setColumnCount(columns);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        colours.setColor(group, QPalette::Highlight, QColor(199, 227, 227));
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
    setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CMyGridCtrl::AppendItemRows(const std::vector<std::pair<int, QStringList>>& rows)
{
    int row = rowCount();
    setRowCount(row + static_cast<int>(rows.size()));
    for (const auto& [position, columns] : rows)
    {
        auto* number =
            new QTableWidgetItem(QStringLiteral("%1").arg(row + 1, 4, 10, QLatin1Char('0')));
        number->setData(Qt::UserRole, position);
        setItem(row, 0, number); // the table owns its items
        for (int column = 0; column < columns.size() && column + 1 < columnCount(); ++column)
        {
            if (!columns[column].isEmpty())
                setItem(row, column + 1, new QTableWidgetItem(columns[column]));
        }
        ++row;
    }
}

void CMyGridCtrl::AutoSizeRows()
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

int CMyGridCtrl::RowPosition(int row) const
{
    const QTableWidgetItem* number = item(row, 0);
    return number == nullptr ? -1 : number->data(Qt::UserRole).toInt();
}
