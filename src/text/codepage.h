// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code pages by their numbers. The program's ANSI code page is GBK.
enum : int
{
    CP_ANSI = 0,
    CP_GBK = 936,
    CP_BIG5 = 950,
    CP_EUCKR = 51949,
    CP_UTF8 = 65001,
};

// GBK bytes of a wide text, "?" for what GBK cannot hold; ends at the first NUL.
QByteArray WideToGbk(QStringView text);

// Wide text of count bytes in the given code page; an invalid sequence gives
// U+FFFD, an unknown code page an empty text; ends at the first NUL character.
QString BytesToWide(const char* bytes, qsizetype count, int codePage);
inline QString BytesToWide(QByteArrayView bytes, int codePage)
{
    return BytesToWide(bytes.data(), bytes.size(), codePage);
}

// The text as UTF-16LE bytes on any machine, without terminating zero; the
// byte-order mark FF FE comes first when asked for. Lone surrogates are
// kept as they are.
QByteArray Utf16LeBytes(QStringView text, bool bWithByteOrderMark = false);

// True when the bytes are well-formed UTF-8 (shortest forms, no surrogates,
// nothing beyond U+10FFFF, no sequence cut at the end).
bool IsWellFormedUtf8(QByteArrayView bytes);
