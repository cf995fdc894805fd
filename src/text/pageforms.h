// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>

#include <QString>
#include <QStringList>
#include <QStringView>

// The forms in which the readers take what a page names. The pages of the
// older layouts write every address with "http://" and every name as plain
// text. The pages shops serve today use https, scheme-less and relative
// addresses, lazy picture attributes and character references. Today's mode
// takes both; otherwise the readers keep to the older forms exactly.
class CPageForms
{
public:
    explicit CPageForms(bool bToday) : m_bToday(bToday) {}

    bool Today() const { return m_bToday; }

    // The readers' address test: "http://" anywhere; today "https://" also.
    bool IsReadable(QStringView address) const;

    // An address as found in the page at pageAddress: unchanged in the older
    // forms. Today a scheme-less address ("//host/…") takes "https:" and a
    // relative one is resolved against the page.
    QString Absolute(const QString& found, const QString& pageAddress) const;

    // Each address found in the page at pageAddress made absolute, or empty
    // where the readers cannot read it; the positions stay, as picture
    // numbers count every address found.
    QStringList Readable(const QStringList& found, const QString& pageAddress) const;

    // A title or company name: today its numeric character references and
    // the common named entities are decoded.
    QString NameText(QString text) const;

    // The full picture behind a thumbnail address. The older rule cuts before
    // the last "_" (an address without one becomes empty). Today the size
    // suffix behind the picture's own extension goes (".jpg_60x60q90.jpg",
    // ".jpg_50x50.jpg_.webp"), and an address without one stays whole.
    QString FullPicture(const QString& thumbnail) const;

    // The attributes that hold a picture's address, in the order they are
    // tried: the lazy ones first, then src. The older forms know those ending
    // in "lazyload"; today "data-src" as well.
    std::span<const QStringView> PictureAttributes() const;

private:
    bool m_bToday;
};

// True when the list holds an address.
bool HasAddress(const QStringList& addresses);
