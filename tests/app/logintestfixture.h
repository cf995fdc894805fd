// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/dlgwebopen.h"
#include "net/cookiestore.h"
#include "net/netenvironment.h"
#include "net/urlsource.h"
#include "tests/support/serveuntil.h"
#include "tests/support/testserver.h"

// The login window in a program folder of its own, with the shared cookie
// store set up there and a test server on 127.0.0.1, which the browser
// reaches directly.
class LoginWindowTest : public testing::Test
{
protected:
    // The browser writes to the folder for a while after its window has gone;
    // the folder goes with the suite's folder at the end.
    LoginWindowTest() { m_dir.setAutoRemove(false); }
    void SetUp() override { InitNetwork(AppDir()); }

    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString CookieFile() const { return AppDir() + QStringLiteral("cookies.txt"); }
    static std::shared_ptr<CCookieStore> Store() { return SharedCookieStore(); }

    void Open(const QString& startAddress)
    {
        m_pDialog = std::make_unique<CDlgWebOpen>(startAddress, AppDir());
        m_pDialog->show();
    }
    // Closes the window as the user does and lets it go.
    void Close()
    {
        m_pDialog->close();
        m_pDialog.reset();
    }
    QLineEdit* Url() const
    {
        return static_cast<QLineEdit*>(m_pDialog->Control(CDlgWebOpen::IDC_URL));
    }
    QWebEnginePage& Page() const
    {
        return *static_cast<QWebEngineView*>(m_pDialog->Control(CDlgWebOpen::IDC_BROWSER))->page();
    }

    // A page whose title becomes "ready" once its script has run.
    static TestHttpServer::Handler ScriptPage(const std::string& script,
                                              httplib::Headers headers = {})
    {
        return TestHttpServer::Body("<html><head><script>" + script +
                                        "</script><title>ready</title></head><body></body></html>",
                                    "text/html", std::move(headers));
    }
    bool ServeUntilReady()
    {
        return ServeUntil([this] { return Page().title() == QStringLiteral("ready"); });
    }

    // The cookies a request carried, sorted.
    static QByteArrayList CookiesOf(const httplib::Request& request)
    {
        QByteArrayList cookies =
            QByteArray::fromStdString(request.get_header_value("Cookie")).split(';');
        for (QByteArray& cookie : cookies)
            cookie = cookie.trimmed();
        cookies.removeAll(QByteArray());
        std::sort(cookies.begin(), cookies.end());
        return cookies;
    }
    // A path of the server, or an absolute address that reaches it as a proxy.
    QString Address(const std::string& target) const
    {
        return target.starts_with('/') ? m_server.Url(target) : QString::fromStdString(target);
    }
    // The cookies the program's client sends to that target.
    QByteArrayList CookiesSentTo(const std::string& target)
    {
        m_server.Route(target, TestHttpServer::Body("ok"));
        CUrlSource source;
        EXPECT_TRUE(source.Fetch(ST_HTTPREQUEST(Address(target), QString(), 20000), 0));
        return CookiesOf(m_server.LastRequest(target));
    }
    // The cookies the open window's browser sends to that target, opened
    // from the address line.
    QByteArrayList CookiesTheBrowserSends(const std::string& target)
    {
        m_server.Route(target, TestHttpServer::Body("ok"));
        Url()->setText(Address(target));
        m_pDialog->OnOpen();
        EXPECT_TRUE(ServeUntil([&] { return m_server.Requests(target) > 0; }));
        return CookiesOf(m_server.LastRequest(target));
    }
    // Whether a cookie of that name (the sixth field of its line) is in the
    // store.
    static bool Stored(const QByteArray& name)
    {
        const QList<QByteArray> lines = Store()->Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QByteArray& line)
                           { return line.split('\t').value(5) == name; });
    }
    QByteArray CookieFileText() const
    {
        QFile file(CookieFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    TestHttpServer m_server;
    std::unique_ptr<CDlgWebOpen> m_pDialog;
};
