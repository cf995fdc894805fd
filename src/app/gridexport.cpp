// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gridexport.h"

#include <QFile>

#include "app/mygridctrl.h"
#include "text/codepage.h"

std::vector<QStringList> ExportRows(const CMyGridCtrl& grid)
{
    std::vector<QStringList> rows;
    const int columns = grid.model()->columnCount();
    for (int row = 1 - grid.FixedRowCount(); row < grid.RowCount(); ++row)
    {
        QStringList texts;
        for (int column = 0; column < columns; ++column)
            texts.append(grid.CellText(row, column));
        rows.push_back(std::move(texts));
    }
    return rows;
}

QByteArray CsvBytes(const std::vector<QStringList>& rows)
{
    QByteArray bytes;
    for (const QStringList& row : rows)
    {
        QString line;
        for (QString field : row)
        {
            field.remove(u'\'');
            field.replace(u'"', QStringLiteral("\"\""));
            field.replace(u',', QStringLiteral("','"));
            line += field + u',';
        }
        bytes += WideToGbk(line) + "\r\n";
    }
    return bytes;
}

bool ExportCsv(const CMyGridCtrl& grid, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(CsvBytes(ExportRows(grid)));
    return true;
}
