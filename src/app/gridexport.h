// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

class CMyGridCtrl;

// The cell texts an export writes, row after row: every row after the
// grid's first. In the list layout the first row is the header, so every
// item row is written; in the thumbnail layout the first row of pictures is
// left out.
std::vector<QStringList> ExportRows(const CMyGridCtrl& grid);

// The rows as comma-separated lines in GBK ("?" for what GBK cannot hold),
// each ended by "\r\n", with neither a header line nor a byte-order mark.
// Every field is followed by a comma; apostrophes are left out, double
// quotes doubled and each comma written as "','"; fields are never quoted.
QByteArray CsvBytes(const std::vector<QStringList>& rows);

// Writes the grid's rows to the file, replacing what it held; false when
// the file cannot be created.
bool ExportCsv(const CMyGridCtrl& grid, const QString& fileName);
