// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/batchresume.h"

#include <QCryptographicHash>
#include <QFile>

#include "text/partfile.h"

namespace
{

QString ResumePath(const QString& appDir)
{
    return appDir + QStringLiteral("batch.next");
}

// The mark names the file by its path and the hash of its content.
QByteArray FileMark(const ST_BATCHLIST& file)
{
    return file.strPath.toUtf8().toBase64() + ' ' +
           QCryptographicHash::hash(file.content, QCryptographicHash::Sha256).toHex();
}

} // namespace

int ReadBatchResume(const QString& appDir, const ST_BATCHLIST& file)
{
    QFile kept(ResumePath(appDir));
    if (!kept.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = kept.read(4096).split('\n');
    if (lines.size() < 2 || lines[0] != FileMark(file))
        return 0;
    bool bNumber = false;
    const int line = lines[1].trimmed().toInt(&bNumber);
    return bNumber && line > 0 ? line : 0;
}

bool SaveBatchResume(const QString& appDir, const ST_BATCHLIST& file, int line)
{
    return SaveFileAtomically(ResumePath(appDir),
                              FileMark(file) + '\n' + QByteArray::number(line) + '\n', 0600);
}

void ClearBatchResume(const QString& appDir)
{
    QFile::remove(ResumePath(appDir));
}
