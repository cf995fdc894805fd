// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gridfind.h"

#include <QCoreApplication>

#include "app/mygridctrl.h"

namespace
{

bool CellMatches(QString text, const QString& keyword, bool ignoreCase, bool wholeCell)
{
    if (ignoreCase)
        text = text.toLower();
    return wholeCell ? text == keyword : text.contains(keyword);
}

} // namespace

bool FindInGrid(CMyGridCtrl& grid, int startRow, bool forward, bool ignoreCase, bool wholeCell,
                QString keyword, const std::function<void(const QString&)>& showMessage)
{
    if (keyword.isEmpty())
    {
        showMessage(QCoreApplication::translate("GridFind", "关键字不能为空"));
        return true;
    }
    if (ignoreCase)
        keyword = keyword.toLower();
    const int columns = grid.model()->columnCount();
    const int step = forward ? 1 : -1;
    for (int row = startRow + step; row >= 0 && row < grid.RowCount(); row += step)
    {
        for (int column = 0; column < columns; ++column)
        {
            if (CellMatches(grid.ShownText(row, column), keyword, ignoreCase, wholeCell))
            {
                grid.SelectOnlyRow(row);
                grid.ScrollRowToTop(row);
                return true;
            }
        }
    }
    return false;
}
