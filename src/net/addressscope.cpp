// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/addressscope.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <curl/curl.h>

#include "net/proxyroute.h"
#include "text/hostdomain.h"

namespace
{

bool IsPrivateV4(std::uint32_t address)
{
    struct Range
    {
        std::uint32_t base;
        int bits;
    };
    // The ranges that browsers' private-network rules keep apart from the
    // public internet.
    static constexpr std::array<Range, 9> kRanges = {{
        {0x00000000, 8},  // this network
        {0x0A000000, 8},  // private
        {0x64400000, 10}, // shared address space
        {0x7F000000, 8},  // loopback
        {0xA9FE0000, 16}, // link-local
        {0xAC100000, 12}, // private
        {0xC0A80000, 16}, // private
        {0xC6120000, 15}, // benchmarking
        {0xE0000000, 4},  // multicast
    }};
    return std::any_of(kRanges.begin(), kRanges.end(),
                       [address](const Range& range)
                       {
                           const std::uint32_t mask = ~std::uint32_t(0) << (32 - range.bits);
                           return (address & mask) == range.base;
                       });
}

bool IsPrivateV6(const std::uint8_t (&bytes)[16])
{
    const bool bZeroPrefix = std::all_of(bytes, bytes + 10, [](std::uint8_t b) { return b == 0; });
    // An IPv4 address written in IPv6 form counts as that address.
    if (bZeroPrefix && bytes[10] == 0xFF && bytes[11] == 0xFF)
        return IsPrivateV4(std::uint32_t(bytes[12]) << 24 | std::uint32_t(bytes[13]) << 16 |
                           std::uint32_t(bytes[14]) << 8 | bytes[15]);
    const bool bUnspecifiedOrLoopback =
        std::all_of(bytes, bytes + 15, [](std::uint8_t b) { return b == 0; }) && bytes[15] <= 1;
    const bool bUniqueLocal = (bytes[0] & 0xFE) == 0xFC;
    const bool bLinkLocal = bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
    const bool bMulticast = bytes[0] == 0xFF;
    return bUnspecifiedOrLoopback || bUniqueLocal || bLinkLocal || bMulticast;
}

bool IsPrivateSocketAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return IsPrivateV4(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
    if (address->sa_family == AF_INET6)
    {
        std::uint8_t bytes[16];
        std::copy_n(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr, 16, bytes);
        return IsPrivateV6(bytes);
    }
    return false;
}

bool IsLocalhostName(const QString& host)
{
    const QString name = host.toLower();
    return name == u"localhost" || name.endsWith(u".localhost");
}

// Every address the host stands for is looked at: a literal address as
// written, a name as it resolves on this machine unless flags hold
// AI_NUMERICHOST. A name that resolves to a public and a private address is
// private.
bool StandsForPrivate(const QString& host, int flags)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    {
        if (IsPrivateSocketAddress(entry->ai_addr))
            return true;
    }
    return false;
}

bool IsLiteralAddress(const QString& host)
{
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const int failure = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
    return failure == 0;
}

struct ST_ADDRESSPARTS
{
    QString strScheme;
    QString strHost; // without the brackets of an IPv6 literal
};

// The scheme and host of an absolute address; an empty host when the
// address cannot be read.
ST_ADDRESSPARTS PartsOf(const QString& address)
{
    CURLU* url = curl_url();
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> owned(url, &curl_url_cleanup);
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(url, CURLUPART_URL, address.toUtf8().constData(), 0) != CURLUE_OK ||
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK)
    {
        curl_free(scheme);
        return {};
    }
    ST_ADDRESSPARTS parts{QString::fromUtf8(scheme), QString::fromUtf8(host)};
    curl_free(scheme);
    curl_free(host);
    if (parts.strHost.startsWith(u'[') && parts.strHost.endsWith(u']'))
        parts.strHost = parts.strHost.mid(1, parts.strHost.size() - 2);
    return parts;
}

QString HostOf(const QString& address)
{
    return PartsOf(address).strHost;
}

// The domains of the sites, and the one host of theirs outside them that
// serves their check pages.
constexpr QStringView kSiteDomains[] = {u"taobao.com", u"tmall.com", u"1688.com"};
constexpr QStringView kCheckContentHost = u"bixi.alicdn.com";

bool IsDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A host name of letters, digits, dots and hyphens alone: no user name, no
// escape, nothing a browser might read as another host.
bool IsPlainHost(QStringView host)
{
    return !host.isEmpty() &&
           std::all_of(host.begin(), host.end(),
                       [](QChar c)
                       {
                           return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                  (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
                       });
}

// host: in lower case.
bool IsSiteHost(const QString& host)
{
    if (host == kCheckContentHost)
        return true;
    return std::any_of(std::begin(kSiteDomains), std::end(kSiteDomains),
                       [&host](QStringView domain) { return IsHostInDomain(host, domain); });
}

} // namespace

bool IsPrivateHost(const QString& host)
{
    return IsLocalhostName(host) || StandsForPrivate(host, 0);
}

bool IsWrittenPrivateHost(const QString& host)
{
    QString name = host;
    while (name.endsWith(u'.'))
        name.chop(1);
    return IsLocalhostName(name) || StandsForPrivate(name, AI_NUMERICHOST);
}

bool IsNamedByPublicPage(const QString& namedBy)
{
    if (namedBy.isEmpty())
        return false;
    const QString origin = HostOf(namedBy);
    return origin.isEmpty() || !IsWrittenPrivateHost(origin);
}

bool IsRefusedNamedAddress(const QString& namedBy, const QString& address)
{
    if (!IsNamedByPublicPage(namedBy))
        return false;
    const QString target = HostOf(address);
    return !target.isEmpty() && IsWrittenPrivateHost(target);
}

bool IsPrivateConnection(const QString& address, const char* ip)
{
    const ST_ADDRESSPARTS parts = PartsOf(address);
    if (parts.strHost.isEmpty() || IsLiteralAddress(parts.strHost) ||
        GoesThroughProxy(parts.strScheme, parts.strHost) || ip == nullptr)
        return false;
    return StandsForPrivate(QString::fromLatin1(ip), AI_NUMERICHOST);
}

bool IsRefusedRedirect(const QString& from, const QString& to)
{
    const QString target = HostOf(to);
    if (target.isEmpty())
        return true;
    if (!IsPrivateHost(target))
        return false;
    const QString origin = HostOf(from);
    return origin.isEmpty() || !IsPrivateHost(origin);
}

bool IsSitePage(const QString& address)
{
    constexpr QStringView kScheme = u"https://";
    if (!address.startsWith(kScheme, Qt::CaseInsensitive) ||
        std::any_of(address.begin(), address.end(),
                    [](QChar c)
                    { return c == u'\\' || c.unicode() <= 0x20 || c.unicode() == 0x7F; }))
        return false;
    QStringView authority = QStringView(address).sliced(kScheme.size());
    for (qsizetype i = 0; i < authority.size(); ++i)
    {
        if (authority[i] == u'/' || authority[i] == u'?' || authority[i] == u'#')
        {
            authority.truncate(i);
            break;
        }
    }
    const qsizetype colon = authority.indexOf(u':');
    if (colon >= 0 && !IsDigits(authority.sliced(colon + 1)))
        return false;
    const QStringView host = colon < 0 ? authority : authority.first(colon);
    return IsPlainHost(host) && IsSiteHost(host.toString().toLower());
}

QString RedirectTarget(const QString& from, const QByteArray& location)
{
    CURLU* url = curl_url();
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> owned(url, &curl_url_cleanup);
    // The flags read the Location as libcurl reads it when it follows one.
    char* target = nullptr;
    if (curl_url_set(url, CURLUPART_URL, from.toUtf8().constData(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_URL, location.constData(),
                     CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK ||
        curl_url_get(url, CURLUPART_URL, &target, 0) != CURLUE_OK)
        return {};
    QString text = QString::fromUtf8(target);
    curl_free(target);
    return text;
}
