// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/proxyroute.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

namespace
{

// The value of the first variable that is set; libcurl takes one that is
// set but empty as not set.
QByteArray FirstSet(const QList<QByteArray>& names)
{
    for (const QByteArray& name : names)
    {
        if (QByteArray value = qgetenv(name.constData()); !value.isEmpty())
            return value;
    }
    return {};
}

QString WithoutTrailingDots(QString name)
{
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

bool IsCoveredByNoProxy(const QString& host)
{
    const QString list = QString::fromLocal8Bit(FirstSet({"no_proxy", "NO_PROXY"}));
    if (list == u"*")
        return true;
    const QString name = WithoutTrailingDots(host);
    static const QRegularExpression kSeparators(QStringLiteral("[,\\s]+"));
    for (QString entry : list.split(kSeparators, Qt::SkipEmptyParts))
    {
        entry = WithoutTrailingDots(entry);
        if (entry.startsWith(u'.'))
            entry.remove(0, 1);
        if (!entry.isEmpty() && (name.compare(entry, Qt::CaseInsensitive) == 0 ||
                                 name.endsWith(u'.' + entry, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

} // namespace

bool GoesThroughProxy(const QString& scheme, const QString& host)
{
    if (IsCoveredByNoProxy(host))
        return false;
    const QByteArray lower = scheme.toLower().toLatin1() + "_proxy";
    QList<QByteArray> names{lower};
    // The upper-case HTTP_PROXY is never read: a web server's CGI sets it
    // from a request's Proxy header.
    if (lower != "http_proxy")
        names.append(lower.toUpper());
    names.append({"all_proxy", "ALL_PROXY"});
    return !FirstSet(names).isEmpty();
}
