// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QString>

// Answers larger than this are not kept.
constexpr qint64 kMaxCachedBodyBytes = qint64(32) * 1024 * 1024;

// A stored answer: its header block and its body as they were received.
struct ST_CACHEDANSWER
{
    QString strRawHeaders;
    QByteArray body;
    std::int64_t nStoredAtMs = 0; // when it was received or last revalidated
};

// The small on-disk cache of answers for requests that allow it. One file per
// address, written under a temporary name and renamed into place; a damaged
// or foreign file is a miss. The folder is kept under a size bound by
// removing the oldest answers.
class CResponseCache
{
public:
    CResponseCache(QString strFolder, qint64 nMaxBytes);

    std::optional<ST_CACHEDANSWER> Lookup(const QString& strAddress) const;

    // Stores a 200 answer when its headers allow storing and it can ever be
    // reused (it has a lifetime or a validator).
    void Store(const QString& strAddress, const ST_CACHEDANSWER& answer);

    // True when the answer may be used without asking the server.
    static bool IsFresh(const ST_CACHEDANSWER& answer, std::int64_t nNowMs);

    // The header lines that ask the server whether the answer is still valid.
    static QByteArrayList ValidatorLines(const ST_CACHEDANSWER& answer);

    const QString& Folder() const { return m_strFolder; }

private:
    QString EntryPath(const QString& strAddress) const;
    void KeepWithinBound(qint64 nAddedBytes);

    QString m_strFolder;
    qint64 m_nMaxBytes;
    std::mutex m_mutex;
    std::optional<qint64> m_nTotalBytes; // counted at the first store
};
