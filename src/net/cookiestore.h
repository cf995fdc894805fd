// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <mutex>

#include <curl/curl.h>

#include <QByteArray>
#include <QMap>
#include <QString>

// The one cookie store of the process: every transfer of every client on
// every thread reads and adds cookies through it, as the system's store does
// for a browser. It is loaded from a Netscape cookie file and written back
// whenever an answer set a cookie; the file holds logins, so only its owner
// may read it. Other processes (a second window, kestrow-cli) keep the same
// file: each writing merges what it changed into what the file holds then,
// so none of them drops another's login.
class CCookieStore
{
public:
    explicit CCookieStore(QString strFilePath);
    ~CCookieStore();
    CCookieStore(const CCookieStore&) = delete;
    CCookieStore& operator=(const CCookieStore&) = delete;

    // Makes a transfer send and keep cookies through this store.
    void Attach(CURL* easy) const;
    // Undoes Attach on a handle that is kept for the next fetch: the list of
    // cookie files it would read goes, and the shared store stays whole.
    void Detach(CURL* easy) const;

    // Adds cookies given as Netscape file lines or "Set-Cookie:" lines.
    void Add(const QByteArray& line);

    // Removes the cookie of a Netscape file line's domain (with its
    // include-subdomains flag), path and name; the other fields do not matter.
    void Remove(const QByteArray& line);

    // Every cookie that has not expired, as a Netscape file line.
    QList<QByteArray> Lines() const;

    // The value of every cookie that has not expired.
    QList<QByteArray> Values() const;

    // The value of the cookie named name that a request to host would send
    // (the most specific domain first); empty when there is none.
    QByteArray Value(const QString& host, const QByteArray& name) const;

    // Brings the file and the store in step, under the file's lock: the
    // cookies this process changed since it last read or wrote the file
    // (added, changed, removed) go into the file as it is now, the ones other
    // processes changed meanwhile come into the store, and the file is
    // written anew (owner-only, replaced as a whole). A cookie both changed
    // keeps this process's change, the later of the two to be saved. A
    // cookie is one by its domain, path and name.
    bool Save();

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* store);
    static void Unlock(CURL*, curl_lock_data data, void* store);

    QString m_strFilePath;
    // The file's cookies as this process last read or wrote them, by key.
    QMap<QByteArray, QByteArray> m_fileCookies;
    CURLSH* m_share;
    mutable std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    mutable std::mutex m_saveMutex;
};
