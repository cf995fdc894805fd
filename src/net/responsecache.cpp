// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/responsecache.h"

#include <algorithm>
#include <vector>

#include <zlib.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "net/headerblock.h"
#include "text/partfile.h"

namespace
{

constexpr char kMagic[] = "KESTROW-CACHE-1";
constexpr std::int64_t kHeuristicCapMs = 24LL * 3600 * 1000;

// Seconds of a "max-age=N" directive, or nothing.
std::optional<std::int64_t> MaxAge(const QString& cacheControl)
{
    for (QStringView directive : QStringView(cacheControl).tokenize(u','))
    {
        directive = directive.trimmed();
        if (!directive.startsWith(u"max-age=", Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const qint64 seconds = directive.sliced(8).trimmed().toLongLong(&ok);
        return ok && seconds >= 0 ? std::optional<std::int64_t>(seconds) : std::nullopt;
    }
    return std::nullopt;
}

bool HasDirective(const QString& cacheControl, QStringView name)
{
    for (QStringView directive : QStringView(cacheControl).tokenize(u','))
    {
        if (directive.trimmed().startsWith(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// How long the answer stays fresh after it was received, in ms.
std::int64_t FreshnessLifetime(const QString& headers)
{
    const QString cacheControl = HeaderValue(headers, u"Cache-Control");
    if (HasDirective(cacheControl, u"no-cache"))
        return 0;
    if (const auto maxAge = MaxAge(cacheControl))
        return *maxAge * 1000;
    const auto date = ParseHttpDate(HeaderValue(headers, u"Date"));
    if (const auto expires = ParseHttpDate(HeaderValue(headers, u"Expires")); expires && date)
        return std::max<std::int64_t>(0, *expires - *date);
    // Without an explicit lifetime, a tenth of the time since the last change.
    if (const auto modified = ParseHttpDate(HeaderValue(headers, u"Last-Modified"));
        modified && date)
        return std::clamp<std::int64_t>((*date - *modified) / 10, 0, kHeuristicCapMs);
    return 0;
}

bool HasValidator(const QString& headers)
{
    return !HeaderValue(headers, u"ETag").isEmpty() ||
           !HeaderValue(headers, u"Last-Modified").isEmpty();
}

// CRC-32 of the bytes, continuing from the checksum of what precedes them.
quint32 Checksum(const QByteArray& bytes, quint32 preceding = 0)
{
    return static_cast<quint32>(crc32(preceding, reinterpret_cast<const Bytef*>(bytes.constData()),
                                      static_cast<uInt>(bytes.size())));
}

} // namespace

CResponseCache::CResponseCache(QString strFolder, qint64 nMaxBytes)
    : m_strFolder(std::move(strFolder)), m_nMaxBytes(nMaxBytes)
{
}

QString CResponseCache::EntryPath(const QString& strAddress) const
{
    const QByteArray key =
        QCryptographicHash::hash(strAddress.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_strFolder + QLatin1Char('/') + QString::fromLatin1(key.left(2)) + QLatin1Char('/') +
           QString::fromLatin1(key);
}

std::optional<ST_CACHEDANSWER> CResponseCache::Lookup(const QString& strAddress) const
{
    QFile file(EntryPath(strAddress));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 2 * qint64(kMaxCachedBodyBytes))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 4)
        return std::nullopt;
    const QByteArray payload = bytes.first(bytes.size() - 4);
    QDataStream trailer(bytes.sliced(bytes.size() - 4));
    quint32 checksum = 0;
    trailer >> checksum;
    if (checksum != Checksum(payload))
        return std::nullopt;

    QDataStream in(payload);
    QByteArray magic;
    QString address;
    ST_CACHEDANSWER answer;
    qint64 storedAt = 0;
    in >> magic >> address >> storedAt >> answer.strRawHeaders >> answer.body;
    if (in.status() != QDataStream::Ok || magic != kMagic || address != strAddress)
        return std::nullopt;
    answer.nStoredAtMs = storedAt;
    return answer;
}

void CResponseCache::Store(const QString& strAddress, const ST_CACHEDANSWER& answer)
{
    const QString& headers = answer.strRawHeaders;
    if (StatusCode(headers) != 200 || answer.body.size() > kMaxCachedBodyBytes)
        return;
    const QString cacheControl = HeaderValue(headers, u"Cache-Control");
    if (HasDirective(cacheControl, u"no-store") ||
        HeaderValue(headers, u"Vary") == QStringLiteral("*"))
        return;
    if (FreshnessLifetime(headers) <= 0 && !HasValidator(headers))
        return;

    // The entry is the stream of the fields, the body last, then the checksum
    // of all of it. The body is written as the stream would write it (its
    // length, then its bytes) but straight from the answer, without a copy.
    QByteArray fields;
    {
        QDataStream out(&fields, QIODevice::WriteOnly);
        out << QByteArray(kMagic) << strAddress << qint64(answer.nStoredAtMs) << headers
            << quint32(answer.body.size());
    }
    QByteArray trailer;
    {
        QDataStream out(&trailer, QIODevice::WriteOnly);
        out << Checksum(answer.body, Checksum(fields));
    }
    const QString path = EntryPath(strAddress);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    const qint64 previous = QFileInfo(path).size();
    // Written beside the entry and renamed over it, without waiting for the
    // disk: an entry that a crash damages fails its checksum and is a miss.
    CPartFile file(path);
    if (!file.Write(fields.constData(), fields.size()) ||
        !file.Write(answer.body.constData(), answer.body.size()) ||
        !file.Write(trailer.constData(), trailer.size()) || !file.Commit())
        return;
    KeepWithinBound(fields.size() + answer.body.size() + trailer.size() - previous);
}

void CResponseCache::KeepWithinBound(qint64 nAddedBytes)
{
    std::lock_guard lock(m_mutex);
    struct Entry
    {
        QString path;
        qint64 size;
        QDateTime modified;
    };
    // The folder is listed only to learn its size once, and to make room.
    std::vector<Entry> entries;
    auto listEntries = [this, &entries]
    {
        for (const QFileInfo& dir :
             QDir(m_strFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        {
            RemoveStalePartFiles(dir.filePath());
            for (const QFileInfo& info : QDir(dir.filePath()).entryInfoList(QDir::Files))
                entries.push_back({info.filePath(), info.size(), info.lastModified()});
        }
    };
    qint64 total = 0;
    if (m_nTotalBytes)
    {
        total = *m_nTotalBytes + nAddedBytes;
    }
    else
    {
        listEntries();
        for (const Entry& entry : entries)
            total += entry.size;
    }
    m_nTotalBytes = total;
    if (total <= m_nMaxBytes)
        return;
    if (entries.empty())
    {
        listEntries();
        total = 0;
        for (const Entry& entry : entries)
            total += entry.size;
    }
    // Down to three quarters of the bound, oldest first, so that removal
    // does not run at every store.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    for (const Entry& entry : entries)
    {
        if (total <= m_nMaxBytes * 3 / 4)
            break;
        if (QFile::remove(entry.path))
            total -= entry.size;
    }
    m_nTotalBytes = total;
}

bool CResponseCache::IsFresh(const ST_CACHEDANSWER& answer, std::int64_t nNowMs)
{
    bool ok = false;
    const qint64 ageAtStore = HeaderValue(answer.strRawHeaders, u"Age").toLongLong(&ok);
    const std::int64_t age = (ok ? ageAtStore * 1000 : 0) + (nNowMs - answer.nStoredAtMs);
    return age >= 0 && age < FreshnessLifetime(answer.strRawHeaders);
}

QByteArrayList CResponseCache::ValidatorLines(const ST_CACHEDANSWER& answer)
{
    QByteArrayList lines;
    const QString etag = HeaderValue(answer.strRawHeaders, u"ETag");
    if (!etag.isEmpty())
        lines.append("If-None-Match: " + etag.toLatin1());
    const QString modified = HeaderValue(answer.strRawHeaders, u"Last-Modified");
    if (!modified.isEmpty())
        lines.append("If-Modified-Since: " + modified.toLatin1());
    return lines;
}
