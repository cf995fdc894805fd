// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// The parts of the exchange with the information service that the program
// keeps enciphered (kestrow-cipher prepares them); both the client and the
// service decipher them where they are used.

// Around the entry block (in stored form) in the first answer.
inline constexpr QStringView kStoredEntriesStart = u"773F674B485A4A7171";
inline constexpr QStringView kStoredEntriesEnd = u"77756C514E4146675F78";

// Around the address of the entry block, in a first answer that does not carry
// the block itself.
inline constexpr QStringView kStoredEntriesLinkStart = u"7737664D5F6E";
inline constexpr QStringView kStoredEntriesLinkEnd = u"77756450485672";

// Ends each entry of the entry block.
inline constexpr QStringView kStoredEntrySeparator = u"50";

// Stands for the product code in an entry.
inline constexpr QStringView kStoredCodePlaceholder = u"572A7B505E464C7651";

// The query appended to an entry.
inline constexpr QStringView kStoredInfoQuery = u"4A6740";

// Around the information section of the deciphered information answer.
inline constexpr QStringView kStoredInfoStart = u"77336759556E";
inline constexpr QStringView kStoredInfoEnd = u"777560515C5C72";

// Around the site-name section of the deciphered information answer.
inline constexpr QStringView kStoredSitesStart = u"7729604B5F4072";
inline constexpr QStringView kStoredSitesEnd = u"77757A564E565C5F";
