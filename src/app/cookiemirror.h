// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QObject>
#include <QTimer>

class CCookieStore;
class QNetworkCookie;
class QWebEngineCookieStore;

// Keeps the login browser's cookies and the program's cookie store in step,
// so that a login in the browser goes with the program's own requests and
// survives a restart: the browser starts with every cookie of the store (as
// the file holds it then, with what other processes wrote), and every cookie
// the browser then receives or deletes is added to or removed from the
// store. The store's file is written when the mirror starts, once a burst of
// changes has been taken in, and again at the end.
class CCookieMirror : public QObject
{
    Q_OBJECT

public:
    CCookieMirror(QWebEngineCookieStore& browser, std::shared_ptr<CCookieStore> pStore);
    ~CCookieMirror() override;

private:
    void OnCookieAdded(const QNetworkCookie& cookie);
    void OnCookieRemoved(const QNetworkCookie& cookie);

    std::shared_ptr<CCookieStore> m_pStore;
    QTimer m_saveTimer;
};
