// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pageforms.h"

#include <algorithm>

#include <QUrl>

#include "text/entities.h"

namespace
{

// "lazyload" also finds "data-lazyload" and "data-ks-lazyload".
constexpr QStringView kOlderPictureAttributes[] = {u"lazyload=\"", u"src=\""};
// The text src=" is also the tail of data-src=", so the longer name has to be tried first.
constexpr QStringView kTodayPictureAttributes[] = {u"lazyload=\"", u"data-src=\"", u"src=\""};

// The extensions a picture's own name ends in before a size suffix.
constexpr QStringView kPictureExtensions[] = {u".jpg_", u".jpeg_", u".png_", u".gif_", u".webp_"};

} // namespace

bool CPageForms::IsReadable(QStringView address) const
{
    return address.contains(u"http://") || (m_bToday && address.contains(u"https://"));
}

QString CPageForms::Absolute(const QString& found, const QString& pageAddress) const
{
    if (!m_bToday)
        return found;
    const QString address = found.trimmed();
    // Only addresses that fail the readers' test go on to be completed.
    if (address.isEmpty() || IsReadable(address))
        return address;
    if (address.startsWith(u"//"))
        return QStringLiteral("https:") + address;
    const QUrl page(pageAddress);
    const QUrl relative(address);
    if (!relative.isRelative() || page.host().isEmpty() ||
        (page.scheme() != u"http" && page.scheme() != u"https"))
        return address;
    return page.resolved(relative).toString(QUrl::FullyEncoded);
}

QStringList CPageForms::Readable(const QStringList& found, const QString& pageAddress) const
{
    QStringList addresses;
    addresses.reserve(found.size());
    for (const QString& address : found)
    {
        QString absolute = Absolute(address, pageAddress);
        // An unreadable address leaves an empty string in its slot, so indexes into the result
        // match those of found.
        addresses.append(IsReadable(absolute) ? std::move(absolute) : QString());
    }
    return addresses;
}

QString CPageForms::NameText(QString text) const
{
    if (m_bToday)
        DecodeCharacterReferences(text);
    return text;
}

QString CPageForms::FullPicture(const QString& thumbnail) const
{
    // lastIndexOf gives -1 without a "_"; raising it to 0 yields the empty result, since left()
    // with a negative count would return everything.
    if (!m_bToday)
        return thumbnail.left(std::max<qsizetype>(thumbnail.lastIndexOf(u'_'), 0));
    // The earliest extension is the picture's own; what follows it is the
    // size the thumbnail was scaled to, possibly with a format of its own.
    qsizetype cut = -1;
    for (QStringView extension : kPictureExtensions)
    {
        const qsizetype at = thumbnail.indexOf(extension, 0, Qt::CaseInsensitive);
        // The cut falls just before the "_": in "x.jpg_50x50.jpg_.webp" the match at 1 gives 1 + 5
        // - 1 = 5, hence "x.jpg". The smallest cut wins, whatever the order of the extensions.
        if (at >= 0 && (cut < 0 || at + extension.size() - 1 < cut))
            cut = at + extension.size() - 1;
    }
    return cut < 0 ? thumbnail : thumbnail.left(cut);
}

std::span<const QStringView> CPageForms::PictureAttributes() const
{
    if (m_bToday)
        return kTodayPictureAttributes;
    return kOlderPictureAttributes;
}

// A list from CPageForms::Readable can consist of empty slots alone, so its size does not answer
// this.
bool HasAddress(const QStringList& addresses)
{
    return std::any_of(addresses.begin(), addresses.end(),
                       [](const QString& address) { return !address.isEmpty(); });
}
