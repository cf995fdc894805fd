// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

// One line of a batch file that holds something: an address to list and
// download, or a text that is none and is told and skipped.
struct ST_BATCHENTRY
{
    int nLine = 0; // from 1, counting every line of the file
    QString strText;
    bool bAddress = false;
};

// The lines of a batch file: UTF-8 (a byte-order mark is dropped), lines
// ended by LF or CR LF; blank lines and lines starting with "#" are skipped,
// and each line is trimmed.
QList<ST_BATCHENTRY> ParseBatchList(const QByteArray& bytes);

// A batch file as read: its absolute path, its bytes and its lines.
struct ST_BATCHLIST
{
    QString strPath;
    QByteArray content;
    QList<ST_BATCHENTRY> entries;
};

// The file and its lines; none when the file cannot be read.
std::optional<ST_BATCHLIST> ReadBatchList(const QString& path);

// The site an address of a Taobao or Tmall shop, search or item, or of a
// 1688 shop or offer, belongs to ("taobao.com", "tmall.com", "1688.com");
// empty for any other text.
QString BatchSite(const QString& address);
