// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/videoaddress.h"

#include <algorithm>
#include <iterator>

#include <QUrl>

#include "text/hostdomain.h"
#include "text/scriptdata.h"

namespace
{

// Finds a video address in page text and passes it on only when scheme, user info and host all
// fit. OfferVideoAddress reads the value at each occurrence of the key with ScriptString and hands
// it to MainVideoAddress, whose empty result sends the loop on to the next occurrence.
constexpr QStringView kVideoDomains[] = {u"taobao.com", u"tmall.com", u"1688.com", u"alicdn.com"};

bool IsVideoHost(const QString& host)
{
    return std::any_of(std::begin(kVideoDomains), std::end(kVideoDomains),
                       [&host](QStringView domain) { return IsHostInDomain(host, domain); });
}

} // namespace

QString MainVideoAddress(const QString& found)
{
    QString address = found.trimmed();
    // "//cloud.video.taobao.com/a.mp4" has no scheme of its own and would fail the https test
    // below.
    if (address.startsWith(u"//"))
        address.prepend(QStringLiteral("https:"));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || !url.userInfo().isEmpty() ||
        !IsVideoHost(url.host().toLower()))
        return {};
    return address;
}

QString OfferVideoAddress(QStringView page)
{
    // Every "videoUrl" in turn, so that an empty or foreign one before the
    // main video does not hide it.
    for (qsizetype from = page.indexOf(u"videoUrl"); from >= 0;
         from = page.indexOf(u"videoUrl", from + 1))
    {
        const QString address = MainVideoAddress(ScriptString(page, u"videoUrl", from));
        if (!address.isEmpty())
            return address;
    }
    return {};
}
