// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/cookiestore.h"

#include <memory>
#include <optional>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>

#include "net/curlhandles.h"
#include "net/filelock.h"
#include "text/partfile.h"

namespace
{

const char kFileHeader[] =
    "# Netscape HTTP Cookie File\n# Written by Kestrow: holds your logins.\n\n";

// The expiry field of a Netscape line, in seconds since 1970; 0 for a
// cookie of the session.
constexpr int kExpiryField = 4;

// What a browser keeps of one domain's cookies; the oldest go first.
constexpr int kMostCookiesPerDomain = 180;

bool HasExpired(const QByteArray& line, qint64 now)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() <= kExpiryField)
        return false;
    const qint64 expiry = fields[kExpiryField].toLongLong();
    return expiry != 0 && expiry < now;
}

// What makes a cookie one: its domain (a leading dot kept, the marker of a
// cookie scripts may not read left out), path and name. Empty for a line
// that is no cookie.
QByteArray CookieKey(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() < 7)
        return {};
    QByteArray domain = fields[0].toLower();
    if (domain.startsWith("#httponly_"))
        domain = domain.mid(10);
    else if (domain.startsWith('#'))
        return {};
    return domain + '\t' + fields[2] + '\t' + fields[5];
}

// Cookies by key, and the order they came into the file in, the oldest
// first.
struct ST_COOKIES
{
    QMap<QByteArray, QByteArray> lines;
    QList<QByteArray> order;
};

// The cookies of Netscape lines that have not expired.
ST_COOKIES CookiesByKey(const QList<QByteArray>& lines)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ST_COOKIES cookies;
    for (QByteArray line : lines)
    {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray key = CookieKey(line);
        if (key.isEmpty() || HasExpired(line, now))
            continue;
        if (!cookies.lines.contains(key))
            cookies.order.append(key);
        cookies.lines.insert(key, line);
    }
    return cookies;
}

// Nothing when there is no file to read: then nobody removed anything.
std::optional<ST_COOKIES> FileCookies(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return CookiesByKey(file.readAll().split('\n'));
}

// The domain a cookie's key names, without the dot that lets its
// subdomains read it.
QByteArray KeyDomain(const QByteArray& key)
{
    QByteArray domain = key.left(key.indexOf('\t'));
    if (domain.startsWith('.'))
        domain.remove(0, 1);
    return domain;
}

// The keys of the cookies a browser would not keep: past the newest
// kMostCookiesPerDomain of their domain.
QList<QByteArray> Overflow(const QList<QByteArray>& order)
{
    QHash<QByteArray, int> kept;
    QList<QByteArray> overflow;
    for (auto it = order.crbegin(); it != order.crend(); ++it)
    {
        if (++kept[KeyDomain(*it)] > kMostCookiesPerDomain)
            overflow.append(*it);
    }
    return overflow;
}

} // namespace

CCookieStore::CCookieStore(QString strFilePath)
    : m_strFilePath(std::move(strFilePath)), m_share(curl_share_init())
{
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CCookieStore::Lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CCookieStore::Unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // Every transfer also finds the TLS sessions and the host names of the
    // others: a new connection to a shop's host resumes its TLS session
    // instead of a full handshake.
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    if (!QFile::exists(m_strFilePath))
        return;
    const EasyHandle loader;
    Attach(loader.get());
    const QByteArray path = QFile::encodeName(m_strFilePath);
    curl_easy_setopt(loader.get(), CURLOPT_COOKIEFILE, path.constData());
    curl_easy_setopt(loader.get(), CURLOPT_COOKIELIST, "RELOAD");
    m_fileCookies = FileCookies(m_strFilePath).value_or(ST_COOKIES()).lines;
}

CCookieStore::~CCookieStore()
{
    curl_share_cleanup(m_share);
}

void CCookieStore::Lock(CURL*, curl_lock_data data, curl_lock_access, void* store)
{
    static_cast<CCookieStore*>(store)->m_locks[data].lock();
}

void CCookieStore::Unlock(CURL*, curl_lock_data data, void* store)
{
    static_cast<CCookieStore*>(store)->m_locks[data].unlock();
}

void CCookieStore::Attach(CURL* easy) const
{
    curl_easy_setopt(easy, CURLOPT_SHARE, m_share);
    // An empty file name switches the cookie engine on without reading a file.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

void CCookieStore::Detach(CURL* easy) const
{
    // Taken while the share is still attached, so that only the handle's own
    // list goes and not the shared cookies.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, nullptr);
    curl_easy_setopt(easy, CURLOPT_SHARE, nullptr);
}

void CCookieStore::Add(const QByteArray& line)
{
    const EasyHandle easy;
    Attach(easy.get());
    curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.constData());
}

void CCookieStore::Remove(const QByteArray& line)
{
    // libcurl has no way to delete one cookie: the same cookie with an expiry
    // in the past replaces it, is never sent and goes at libcurl's next clean-up.
    QList<QByteArray> fields = line.split('\t');
    if (fields.size() <= kExpiryField)
        return;
    fields[kExpiryField] = "1";
    Add(fields.join('\t'));
}

QList<QByteArray> CCookieStore::Lines() const
{
    const EasyHandle easy;
    Attach(easy.get());
    curl_slist* list = nullptr;
    QList<QByteArray> lines;
    if (curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &list) != CURLE_OK)
        return lines;
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> owned(list,
                                                                            &curl_slist_free_all);
    // libcurl lists an expired cookie until its next clean-up.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const curl_slist* item = list; item != nullptr; item = item->next)
    {
        QByteArray line(item->data);
        if (!HasExpired(line, now))
            lines.append(std::move(line));
    }
    return lines;
}

QList<QByteArray> CCookieStore::Values() const
{
    QList<QByteArray> values;
    for (const QByteArray& line : Lines())
    {
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() >= 7)
            values.append(fields[6]);
    }
    return values;
}

QByteArray CCookieStore::Value(const QString& host, const QByteArray& name) const
{
    const QByteArray wanted = host.toLower().toUtf8();
    QByteArray value;
    qsizetype bestDomain = -1;
    for (const QByteArray& line : Lines())
    {
        // domain, subdomains flag, path, secure, expiry, name, value
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 7 || fields[5] != name)
            continue;
        QByteArray domain = fields[0].toLower();
        if (domain.startsWith("#httponly_"))
            domain = domain.mid(10);
        if (domain.startsWith('.'))
            domain = domain.mid(1);
        const bool bMatches =
            wanted == domain || (wanted.endsWith("." + domain) && fields[1] == "TRUE");
        if (bMatches && domain.size() > bestDomain)
        {
            bestDomain = domain.size();
            value = fields[6];
        }
    }
    return value;
}

bool CCookieStore::Save()
{
    std::lock_guard lock(m_saveMutex);
    const CFileLock fileLock(m_strFilePath + QStringLiteral(".lock"));
    const ST_COOKIES mine = CookiesByKey(Lines());
    // A file that went away holds no change of another process: this
    // process's cookies make it anew.
    ST_COOKIES merged = mine;
    if (const std::optional<ST_COOKIES> file = FileCookies(m_strFilePath))
    {
        merged = *file;
        QSet<QByteArray> keys(mine.lines.keyBegin(), mine.lines.keyEnd());
        for (auto it = m_fileCookies.keyBegin(); it != m_fileCookies.keyEnd(); ++it)
            keys.insert(*it);
        for (auto it = file->lines.keyBegin(); it != file->lines.keyEnd(); ++it)
            keys.insert(*it);
        for (const QByteArray& key : mine.order + file->order + m_fileCookies.keys())
        {
            if (!keys.remove(key))
                continue;
            const QByteArray ours = mine.lines.value(key);
            const QByteArray theirs = file->lines.value(key);
            if (ours != m_fileCookies.value(key))
            {
                // Changed here since the file was last read or written: the
                // newest cookie of the file.
                merged.order.removeOne(key);
                if (ours.isEmpty())
                {
                    merged.lines.remove(key);
                    continue;
                }
                merged.lines.insert(key, ours);
                merged.order.append(key);
            }
            else if (theirs != ours)
            {
                // Changed by another process meanwhile: taken in.
                if (theirs.isEmpty())
                    Remove(ours);
                else
                    Add(theirs);
            }
        }
    }
    // A site that sets ever new cookies fills neither the file nor the
    // memory: its oldest go from both.
    for (const QByteArray& key : Overflow(merged.order))
    {
        Remove(merged.lines.take(key));
        merged.order.removeOne(key);
    }

    QByteArray content(kFileHeader);
    for (const QByteArray& key : std::as_const(merged.order))
        content.append(merged.lines.value(key)).append('\n');
    // Owner-only from its creation on, so the logins are never readable by
    // others.
    if (!SaveFileAtomically(m_strFilePath, content, 0600))
        return false;
    m_fileCookies = merged.lines;
    return true;
}
