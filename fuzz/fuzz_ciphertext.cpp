// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "text/ciphertext.h"
#include "text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString key = ConsumeWideText(input, 4);
    const QString text = RemainingWideText(input);
    // Arbitrary stored text deciphers to something, with either key.
    CipherText(text, CIPHER_DECIPHER);
    CipherText(text, CIPHER_DECIPHER, key);
    // Enciphering and deciphering give back what GBK holds of the text.
    const QString expected = BytesToWide(WideToGbk(text), CP_GBK);
    if (CipherText(CipherText(text, CIPHER_ENCIPHER), CIPHER_DECIPHER) != expected)
        __builtin_trap();
    if (CipherText(CipherText(text, CIPHER_ENCIPHER, key), CIPHER_DECIPHER, key) != expected)
        __builtin_trap();
    return 0;
}
