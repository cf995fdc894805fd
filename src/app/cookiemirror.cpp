// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cookiemirror.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>

#include "app/browsercookies.h"
#include "net/cookiestore.h"

CCookieMirror::CCookieMirror(QWebEngineCookieStore& browser, std::shared_ptr<CCookieStore> pStore)
    : m_pStore(std::move(pStore))
{
    // A login sets dozens of cookies at once; the file is written after the
    // queued changes have all come in, not once for each of them.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { m_pStore->Save(); });
    connect(&browser, &QWebEngineCookieStore::cookieAdded, this, &CCookieMirror::OnCookieAdded);
    connect(&browser, &QWebEngineCookieStore::cookieRemoved, this, &CCookieMirror::OnCookieRemoved);
    // The store first takes what other processes wrote to the file since,
    // so the browser starts with the newest login.
    m_pStore->Save();
    for (const QByteArray& line : m_pStore->Lines())
    {
        if (const std::optional<ST_BROWSERCOOKIE> cookie = BrowserCookieFromLine(line))
            browser.setCookie(cookie->cookie, cookie->origin);
    }
}

CCookieMirror::~CCookieMirror()
{
    m_pStore->Save();
}

void CCookieMirror::OnCookieAdded(const QNetworkCookie& cookie)
{
    const QByteArray line = NetscapeLineFromCookie(cookie);
    if (line.isEmpty())
        return;
    m_pStore->Add(line);
    m_saveTimer.start();
}

void CCookieMirror::OnCookieRemoved(const QNetworkCookie& cookie)
{
    const QByteArray line = NetscapeLineFromCookie(cookie);
    if (line.isEmpty())
        return;
    m_pStore->Remove(line);
    m_saveTimer.start();
}
