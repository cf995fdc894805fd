// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <deque>
#include <memory>

#include <QStringList>

#include "tests/support/connecttunnel.h"
#include "tests/support/scopedenv.h"
#include "tests/support/testcertificate.h"
#include "tests/support/testserver.h"

// The https side of the shops for a test: a certificate for the shop hosts,
// an https test server holding it, and the tunnel libcurl reaches that server
// through. While it lives, https_proxy names the tunnel and CURL_CA_BUNDLE
// the certificate; http addresses keep going where http_proxy sends them.
class HttpsShops
{
public:
    explicit HttpsShops(const QString& folder, const QStringList& extraHosts = {})
        : m_certificate(MakeShopCertificate(folder, extraHosts))
    {
        if (!m_certificate.error.isEmpty())
            return;
        m_server = std::make_unique<TestHttpServer>(m_certificate.certificate, m_certificate.key);
        m_tunnel = std::make_unique<ConnectTunnel>(m_server->Port());
        m_environment.emplace_back("https_proxy", m_tunnel->Url().toUtf8());
        m_environment.emplace_back("HTTPS_PROXY", std::nullopt);
        // A no_proxy naming the shop hosts would send libcurl past the tunnel.
        m_environment.emplace_back("no_proxy", std::nullopt);
        m_environment.emplace_back("NO_PROXY", std::nullopt);
        m_environment.emplace_back("CURL_CA_BUNDLE", m_certificate.certificate.toLocal8Bit());
    }

    // Why the shops could not be set up; empty when they are ready.
    const QString& Error() const { return m_certificate.error; }
    TestHttpServer& Server() { return *m_server; }
    ConnectTunnel& Tunnel() { return *m_tunnel; }

private:
    TestCertificate m_certificate;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ConnectTunnel> m_tunnel;
    std::deque<ScopedEnv> m_environment;
};
