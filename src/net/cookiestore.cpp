#include "net/cookiestore.h"

#include <memory>

#include <QFile>

#include "net/curlhandles.h"
#include "text/partfile.h"

namespace
{

const char kFileHeader[] =
    "# Netscape HTTP Cookie File\n# Written by Kestrow: holds your logins.\n\n";

} // namespace

CCookieStore::CCookieStore(QString strFilePath)
    : m_strFilePath(std::move(strFilePath)), m_share(curl_share_init())
{
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CCookieStore::Lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CCookieStore::Unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    if (!QFile::exists(m_strFilePath))
        return;
    const EasyHandle loader;
    Attach(loader.get());
    const QByteArray path = QFile::encodeName(m_strFilePath);
    curl_easy_setopt(loader.get(), CURLOPT_COOKIEFILE, path.constData());
    curl_easy_setopt(loader.get(), CURLOPT_COOKIELIST, "RELOAD");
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

void CCookieStore::Add(const QByteArray& line)
{
    const EasyHandle easy;
    Attach(easy.get());
    curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.constData());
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
    for (const curl_slist* item = list; item != nullptr; item = item->next)
        lines.append(QByteArray(item->data));
    return lines;
}

bool CCookieStore::Save() const
{
    std::lock_guard lock(m_saveMutex);
    QByteArray content(kFileHeader);
    for (const QByteArray& line : Lines())
        content.append(line).append('\n');

    // Owner-only from its creation on, so the logins are never readable by
    // others.
    return SaveFileAtomically(m_strFilePath, content, 0600);
}
