// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>

#include "text/ciphertext.h"

// A text the program keeps enciphered (core/storedtexts.h) as the user sees
// it: deciphered, then looked up by its plain text in the translations'
// context "StoredTexts". The stored form keeps the plain text out of the
// sources, so a translation of it has to be supplied under that context; a
// text without one shows as it was stored.
inline QString ShownStoredText(QStringView stored)
{
    return QCoreApplication::translate("StoredTexts",
                                       CipherText(stored, CIPHER_DECIPHER).toUtf8().constData());
}
