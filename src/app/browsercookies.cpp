// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/browsercookies.h"

#include <algorithm>

#include <QDateTime>
#include <QList>

namespace
{

constexpr QByteArrayView kHttpOnlyPrefix("#HttpOnly_");
constexpr QByteArrayView kTrue("TRUE");

// The fields of a Netscape cookie line, in their order.
enum : int
{
    FIELD_DOMAIN,
    FIELD_SUBDOMAINS,
    FIELD_PATH,
    FIELD_SECURE,
    FIELD_EXPIRY,
    FIELD_NAME,
    FIELD_VALUE,
    FIELD_COUNT,
};

QByteArray Flag(bool bOn)
{
    return bOn ? QByteArrayLiteral("TRUE") : QByteArrayLiteral("FALSE");
}

bool IsTrue(const QByteArray& field)
{
    return field.compare(kTrue, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray NetscapeLineFromCookie(const QNetworkCookie& cookie)
{
    const QByteArray domain = cookie.domain().toUtf8();
    const QByteArray name = cookie.name();
    if (domain.isEmpty() || domain == "." || name.isEmpty())
        return {};
    const QByteArray path =
        cookie.path().isEmpty() ? QByteArrayLiteral("/") : cookie.path().toUtf8();
    // An expiry at or before 1970 would read as a cookie of the session.
    const qint64 expiry = cookie.isSessionCookie()
                              ? 0
                              : std::max<qint64>(1, cookie.expirationDate().toSecsSinceEpoch());
    const QList<QByteArray> fields = {
        domain,
        Flag(domain.startsWith('.')),
        path,
        Flag(cookie.isSecure()),
        QByteArray::number(expiry),
        name,
        cookie.value(),
    };
    const QByteArray line = fields.join('\t');
    return cookie.isHttpOnly() ? kHttpOnlyPrefix.toByteArray() + line : line;
}

std::optional<ST_BROWSERCOOKIE> BrowserCookieFromLine(const QByteArray& line)
{
    const bool bHttpOnly = line.startsWith(kHttpOnlyPrefix);
    const QByteArray body = bHttpOnly ? line.mid(kHttpOnlyPrefix.size()) : line;
    if (body.isEmpty() || body.startsWith('#'))
        return std::nullopt;
    const QList<QByteArray> fields = body.split('\t');
    if (fields.size() != FIELD_COUNT || fields[FIELD_NAME].isEmpty())
        return std::nullopt;

    // The flag decides, as it does for libcurl; the leading dot only repeats it.
    QByteArray host = fields[FIELD_DOMAIN];
    while (host.startsWith('.'))
        host.remove(0, 1);
    if (host.isEmpty())
        return std::nullopt;
    const bool bSubdomains = IsTrue(fields[FIELD_SUBDOMAINS]);
    const bool bSecure = IsTrue(fields[FIELD_SECURE]);

    ST_BROWSERCOOKIE result;
    QNetworkCookie& cookie = result.cookie;
    cookie.setName(fields[FIELD_NAME]);
    cookie.setValue(fields[FIELD_VALUE]);
    if (bSubdomains)
        cookie.setDomain(QLatin1Char('.') + QString::fromUtf8(host));
    cookie.setPath(QString::fromUtf8(fields[FIELD_PATH]));
    cookie.setSecure(bSecure);
    cookie.setHttpOnly(bHttpOnly);
    const qint64 expiry = fields[FIELD_EXPIRY].toLongLong();
    if (expiry != 0)
        cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC));
    // A secure cookie is taken only from a secure address.
    result.origin.setScheme(bSecure ? QStringLiteral("https") : QStringLiteral("http"));
    result.origin.setHost(QString::fromUtf8(host));
    result.origin.setPath(QStringLiteral("/"));
    return result;
}
