// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Directions of CipherText and ComplementHex.
enum : int
{
    CIPHER_DECIPHER = 0,
    CIPHER_ENCIPHER = 1,
};

// The one key of the program's stored texts: 81 Chinese characters and
// full-width punctuation marks, 162 bytes in GBK.
extern const QStringView kCipherKey;

// Turns a stored text (complemented hexadecimal digits) into plain text, or,
// with CIPHER_ENCIPHER, a plain text into its stored form.
QString CipherText(QStringView text, int direction, QStringView key = kCipherKey);

// CIPHER_ENCIPHER writes each byte as the two uppercase hexadecimal digits of
// its complement; CIPHER_DECIPHER reads such pairs back into bytes.
void ComplementHex(QByteArray& bytes, int direction);
