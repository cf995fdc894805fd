// SPDX-License-Identifier: GPL-3.0-or-later

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "tests/net/nettestfixture.h"
#include "tests/support/connecttunnel.h"
#include "tests/support/scopedenv.h"
#include "tests/support/testcertificate.h"

namespace
{

// Shop addresses over https: libcurl goes through the tunnel as its
// https_proxy and meets an https test server holding a certificate for the
// shop hosts.
class HttpsProxyTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        m_certificate = MakeShopCertificate(m_dir.path(), {QStringLiteral("img.example")});
        ASSERT_TRUE(m_certificate.error.isEmpty()) << m_certificate.error.toStdString();
        m_secure = std::make_unique<TestHttpServer>(m_certificate.certificate, m_certificate.key);
        m_tunnel = std::make_unique<ConnectTunnel>(m_secure->Port());
        m_environment.emplace_back("https_proxy", m_tunnel->Url().toUtf8());
        m_environment.emplace_back("HTTPS_PROXY", std::nullopt);
        // A no_proxy naming the shop hosts would send libcurl past the tunnel.
        m_environment.emplace_back("no_proxy", std::nullopt);
        m_environment.emplace_back("NO_PROXY", std::nullopt);
    }

    static ST_HTTPREQUEST OneAttempt(const QString& address)
    {
        ST_HTTPREQUEST request = PageRequest(address);
        request.byRetryDelay = 0;
        return request;
    }

    QByteArray Trust() const { return m_certificate.certificate.toLocal8Bit(); }

    TestCertificate m_certificate;
    std::unique_ptr<TestHttpServer> m_secure;
    std::unique_ptr<ConnectTunnel> m_tunnel;
    std::deque<ScopedEnv> m_environment;
};

TEST_F(HttpsProxyTest, ShopPagesAndPicturesComeThroughTheTunnel)
{
    // Every byte value, and more than the relay moves at once.
    std::string picture(1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 31 + i / 256);
    const struct
    {
        const char* address;
        std::string body;
        const char* tunnelTarget;
    } cases[] = {
        {"https://shop7.taobao.com/index.htm", "<html>店铺首页</html>", "shop7.taobao.com:443"},
        {"https://img.alicdn.com/a.jpg", picture, "img.alicdn.com:443"},
        {"https://img.example/p.jpg", "extra host", "img.example:443"},
    };

    const ScopedEnv trust("CURL_CA_BUNDLE", Trust());
    std::vector<std::string> expectedTargets;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.address);
        m_secure->Route(row.address, TestHttpServer::Body(row.body, "application/octet-stream"));
        CUrlSource source;
        ASSERT_TRUE(source.Fetch(OneAttempt(QString::fromLatin1(row.address)), 0))
            << source.Outcome().strText.toStdString();
        EXPECT_EQ(source.m_body, QByteArray::fromStdString(row.body));
        EXPECT_EQ(m_secure->Requests(row.address), 1);
        expectedTargets.push_back(row.tunnelTarget);
    }
    EXPECT_EQ(m_tunnel->Targets(), expectedTargets);
}

TEST_F(HttpsProxyTest, UncheckedCertificatesAndPlainRequestsAreRefused)
{
    const QString verificationFailed =
        QString::fromUtf8(curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
    const struct
    {
        const char* address;
        bool trusted; // the certificate is in CURL_CA_BUNDLE
        const char* tunnelTarget;
    } cases[] = {
        // Nobody vouches for the certificate.
        {"https://shop7.taobao.com/index.htm", false, "shop7.taobao.com:443"},
        // Trusted, but it does not name this host.
        {"https://www.jd.com/index.htm", true, "www.jd.com:443"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.address);
        const ScopedEnv trust("CURL_CA_BUNDLE",
                              row.trusted ? std::optional<QByteArray>(Trust()) : std::nullopt);
        m_secure->Route(row.address, TestHttpServer::Body("must not arrive"));
        CUrlSource source;
        EXPECT_FALSE(source.Fetch(OneAttempt(QString::fromLatin1(row.address)), 0));
        EXPECT_EQ(source.Outcome().eResult, FetchResult::Network);
        // The tunnel was opened: the refusal came from the certificate check.
        EXPECT_EQ(source.Outcome().strText, verificationFailed);
        ASSERT_FALSE(m_tunnel->Targets().empty());
        EXPECT_EQ(m_tunnel->Targets().back(), row.tunnelTarget);
        EXPECT_EQ(m_secure->Requests(row.address), 0);
    }

    // An http address sent to the tunnel as a plain proxy is turned away.
    const size_t tunnelsBefore = m_tunnel->Targets().size();
    const ScopedEnv plainProxy("http_proxy", m_tunnel->Url().toUtf8());
    CUrlSource source;
    source.Fetch(OneAttempt(QStringLiteral("http://shop7.taobao.com/index.htm")), 0);
    EXPECT_EQ(source.Outcome().nStatus, 405);
    EXPECT_TRUE(source.m_strRawHeaders.contains(QStringLiteral("Allow: CONNECT")));
    EXPECT_EQ(m_tunnel->Targets().size(), tunnelsBefore);
}

TEST_F(HttpsProxyTest, ClosingEndsATunnelStillOpen)
{
    SocketHandle client(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_tunnel->Port()));
    ASSERT_EQ(::connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address),
              0);
    const std::string request = "CONNECT item.taobao.com:443 HTTP/1.1\r\n"
                                "Host: item.taobao.com:443\r\n\r\n";
    ASSERT_EQ(::send(client.get(), request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
    std::string answer;
    char chunk[64];
    while (answer.size() < established.size())
    {
        const ssize_t count = ::recv(client.get(), chunk, sizeof chunk, 0);
        ASSERT_GT(count, 0);
        answer.append(chunk, static_cast<size_t>(count));
    }
    EXPECT_EQ(answer, established);

    // The tunnel is open and idle on both sides: closing ends it instead of
    // waiting for the client, and the client finds it closed.
    m_tunnel.reset();
    EXPECT_EQ(::recv(client.get(), chunk, sizeof chunk, 0), 0);
}

} // namespace
