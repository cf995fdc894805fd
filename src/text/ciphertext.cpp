// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/ciphertext.h"

#include "text/codepage.h"

const QStringView kCipherKey =
    u"鹰隼盘旋于群山之上，俯瞰万家灯火与长街小巷；商铺林立，百货琳琅满目，千图万像皆可收入"
    u"囊中。匠人持守本分，不惧风雨，日夜勤勉，精益求精，方得始终。青灯照卷，墨香满室";

namespace
{

// An enciphered byte equal to its key byte is an escape; the byte after it
// tells which plain byte it stands for. The escapes keep NUL, CR and LF out of
// the enciphered bytes.
constexpr char kEscapeSelf = '1';    // plain byte equals the key byte
constexpr char kEscapeReturn = '2';  // plain byte is key byte ^ 0x0D
constexpr char kEscapeNewline = '3'; // plain byte is key byte ^ 0x0A

int NibbleOf(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return 0;
}

QByteArray Decipher(const QByteArray& bytes, const QByteArray& key)
{
    QByteArray plain;
    plain.reserve(bytes.size());
    qsizetype k = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
    {
        const char keyByte = key.isEmpty() ? '\0' : key[k];
        if (key.isEmpty() || bytes[i] != keyByte)
        {
            plain.append(static_cast<char>(bytes[i] ^ keyByte));
        }
        else
        {
            const char mark = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
            if (mark == kEscapeSelf)
                plain.append(keyByte);
            else if (mark == kEscapeReturn)
                plain.append(static_cast<char>(keyByte ^ 0x0D));
            else
                plain.append(static_cast<char>(keyByte ^ 0x0A));
            ++i;
        }
        if (!key.isEmpty())
            k = (k + 1) % key.size();
    }
    return plain;
}

QByteArray Encipher(const QByteArray& plain, const QByteArray& key)
{
    QByteArray bytes;
    bytes.reserve(plain.size() * 2);
    qsizetype k = 0;
    for (const char p : plain)
    {
        const char keyByte = key.isEmpty() ? '\0' : key[k];
        const char x = static_cast<char>(p ^ keyByte);
        if (!key.isEmpty() && (x == 0 || x == 0x0D || x == 0x0A))
        {
            bytes.append(keyByte);
            bytes.append(x == 0 ? kEscapeSelf : x == 0x0D ? kEscapeReturn : kEscapeNewline);
        }
        else
        {
            bytes.append(x);
        }
        if (!key.isEmpty())
            k = (k + 1) % key.size();
    }
    return bytes;
}

} // namespace

void ComplementHex(QByteArray& bytes, int direction)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (direction == CIPHER_ENCIPHER)
    {
        QByteArray digits(bytes.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
        {
            const auto complement =
                static_cast<unsigned char>(~static_cast<unsigned char>(bytes[i]));
            digits[2 * i] = kDigits[complement >> 4];
            digits[2 * i + 1] = kDigits[complement & 0x0F];
        }
        bytes = std::move(digits);
        return;
    }
    QByteArray decoded(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < decoded.size(); ++i)
    {
        const int high = 15 - NibbleOf(bytes[2 * i]);
        const int low = 15 - NibbleOf(bytes[2 * i + 1]);
        decoded[i] = static_cast<char>(high * 16 + low);
    }
    bytes = std::move(decoded);
}

QString CipherText(QStringView text, int direction, QStringView key)
{
    const QByteArray keyBytes = WideToGbk(key);
    QByteArray bytes = WideToGbk(text);
    if (direction == CIPHER_ENCIPHER)
    {
        bytes = Encipher(bytes, keyBytes);
        ComplementHex(bytes, CIPHER_ENCIPHER);
        return QString::fromLatin1(bytes);
    }
    ComplementHex(bytes, CIPHER_DECIPHER);
    return BytesToWide(Decipher(bytes, keyBytes), CP_GBK);
}
