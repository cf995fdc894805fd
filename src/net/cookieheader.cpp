// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/cookieheader.h"

namespace
{

// Domain, subdomains flag, path, secure, expiry, name and value, in this order.
constexpr int kFields = 7;

bool DomainMatches(const QString& host, QString domain, bool bSubdomains)
{
    if (domain.startsWith(u'.'))
    {
        domain.remove(0, 1);
        bSubdomains = true;
    }
    if (host.compare(domain, Qt::CaseInsensitive) == 0)
        return true;
    // The dot is compared too: "example.com" takes in "img.example.com" but not "myexample.com".
    return bSubdomains && host.endsWith(u'.' + domain, Qt::CaseInsensitive);
}

bool PathMatches(const QString& path, const QString& cookiePath)
{
    if (!path.startsWith(cookiePath))
        return false;
    // Here path begins with cookiePath, so at() is reached only when path is longer. "/shop" fits
    // "/shop/a" but not "/shopping".
    return path.size() == cookiePath.size() || cookiePath.endsWith(u'/') ||
           path.at(cookiePath.size()) == u'/';
}

} // namespace

QString CookieHeader(const QList<QByteArray>& lines, const QUrl& address, qint64 now)
{
    const QString host = address.host();
    const QString path = address.path().isEmpty() ? QStringLiteral("/") : address.path();
    const bool bSecure = address.scheme() == u"https";
    QStringList pairs;
    for (QByteArray line : lines)
    {
        // Tested before the plain '#', which would drop these cookies as comments.
        if (line.startsWith("#HttpOnly_"))
            line.remove(0, 10);
        else if (line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() < kFields)
            continue;
        // 0 marks a session cookie, which passes at any time; a cookie whose expiry equals now is
        // already out.
        const qint64 expires = fields[4].toLongLong();
        if (!DomainMatches(host, QString::fromUtf8(fields[0]), fields[1] == "TRUE") ||
            !PathMatches(path, QString::fromUtf8(fields[2])) || (fields[3] == "TRUE" && !bSecure) ||
            (expires != 0 && expires <= now))
            continue;
        pairs.append(QString::fromUtf8(fields[5] + '=' + fields[6]));
    }
    return pairs.join(QStringLiteral("; "));
}
