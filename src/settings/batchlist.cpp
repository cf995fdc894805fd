// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/batchlist.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace
{

constexpr QStringView kSites[] = {u"taobao.com", u"tmall.com", u"1688.com"};

} // namespace

QList<ST_BATCHENTRY> ParseBatchList(const QByteArray& bytes)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QList<ST_BATCHENTRY> entries;
    int number = 0;
    for (const QString& line : QString::fromUtf8(text).split(u'\n'))
    {
        ++number;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        entries.append({number, trimmed, !BatchSite(trimmed).isEmpty()});
    }
    return entries;
}

std::optional<ST_BATCHLIST> ReadBatchList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ST_BATCHLIST list{QFileInfo(path).absoluteFilePath(), file.readAll(), {}};
    list.entries = ParseBatchList(list.content);
    return list;
}

QString BatchSite(const QString& address)
{
    if (address.contains(QRegularExpression(QStringLiteral("\\s"))))
        return {};
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return {};
    const QString host = url.host();
    for (const QStringView site : kSites)
    {
        if (host == site || host.endsWith(u'.' + site.toString()))
            return site.toString();
    }
    return {};
}
