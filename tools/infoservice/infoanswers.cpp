// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/infoservice/infoanswers.h"

#include "remote/infotexts.h"
#include "text/ciphertext.h"

namespace
{

// Digits per line of the entry block; the program reads the block without its
// line breaks.
constexpr qsizetype kBlockLineDigits = 64;

// The fixed pieces of each answer are kept in stored form, so they pass through here before being
// joined to run-time text.
QString Plain(QStringView stored)
{
    return CipherText(stored, CIPHER_DECIPHER);
}

} // namespace

std::string EntriesLinkAnswer(const QString& blockAddress)
{
    return (Plain(kStoredEntriesLinkStart) + blockAddress + Plain(kStoredEntriesLinkEnd))
        .toStdString();
}

std::string EntryBlockAnswer(const QStringList& entries)
{
    // The separator ends each entry rather than standing between two, so A and B give A,
    // separator, B, separator.
    const QString separator = Plain(kStoredEntrySeparator);
    QString plain;
    for (const QString& entry : entries)
        plain += entry + separator;
    const QString stored = CipherText(plain, CIPHER_ENCIPHER);
    QString lines;
    // The breaks go in after enciphering and are not part of the enciphered text. 150 digits give
    // lines of 64, 64 and 22, since mid() stops at the end.
    for (qsizetype at = 0; at < stored.size(); at += kBlockLineDigits)
        lines += stored.mid(at, kBlockLineDigits) + QStringLiteral("\r\n");
    return (Plain(kStoredEntriesStart) + QStringLiteral("\r\n") + lines + Plain(kStoredEntriesEnd))
        .toStdString();
}

std::string InfoAnswer(const ST_INFOANSWER& answer)
{
    const QString plain = Plain(kStoredInfoStart) + answer.info.join(u'|') + Plain(kStoredInfoEnd) +
                          Plain(kStoredSitesStart) + answer.siteNames.join(u'|') +
                          Plain(kStoredSitesEnd);
    // "OK" is added after enciphering, so it stays readable at the end.
    return (CipherText(plain, CIPHER_ENCIPHER) + QStringLiteral("OK")).toStdString();
}
