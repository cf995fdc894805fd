// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/ciphertext.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "text/codepage.h"

namespace
{

// 162 is 2 * 81: each key character takes two bytes in GBK, so the key holds no ASCII.
TEST(CipherText, KeyIs81WideCharactersOf162GbkBytes)
{
    EXPECT_EQ(kCipherKey.size(), 81);
    EXPECT_EQ(WideToGbk(kCipherKey).size(), 162);
}

TEST(CipherText, StoredFormDeciphersToThePlainText)
{
    const QString texts[] = {
        QStringLiteral("https://shop.example.com/item.htm?id=1"),
        QStringLiteral("请输入店铺或商品的网址。\r\n例如：https://shop123.taobao.com/"),
        QStringLiteral("\n\r\n\t"),
        // Plain bytes equal to their key bytes: the key itself, and more.
        kCipherKey.toString() + kCipherKey.toString(),
        QStringLiteral("x"),
    };
    for (const QString& plain : texts)
    {
        const QString stored = CipherText(plain, CIPHER_ENCIPHER);
        // Stored text is made of pairs of upper-case hex digits only, whatever the plain text
        // holds.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^([0-9A-F]{2})*$")).match(stored).hasMatch());
        EXPECT_EQ(CipherText(stored, CIPHER_DECIPHER), plain) << plain.toStdString();
    }
    // Empty text is checked in both directions, as it has neither digits to read nor bytes to
    // encipher.
    EXPECT_EQ(CipherText(u"", CIPHER_DECIPHER), QString());
    EXPECT_EQ(CipherText(u"", CIPHER_ENCIPHER), QString());
}

TEST(CipherText, EscapesKeepNulCrAndLfOutAndUseOneKeyBytePerPlainByte)
{
    // Key "AB": plain bytes equal to the key byte, or to key ^ CR, key ^ LF,
    // are stored as the key byte followed by "1", "2" or "3".
    const QStringView key = u"AB";
    // 'B' ^ 0x0D is 'O' and 'A' ^ 0x0A is 'K', so the plain text is "AOKz". The key repeats as A,
    // B, A, B, which brings each of the three escapes once and then a plain XOR.
    const QString plain =
        QStringLiteral("A") + QChar('B' ^ 0x0D) + QChar('A' ^ 0x0A) + QStringLiteral("z");
    QByteArray expected;
    expected.append('A').append('1');
    expected.append('B').append('2');
    expected.append('A').append('3');
    // The fourth plain byte meets the second 'B': the digits added by the escapes do not move the
    // key on.
    expected.append(static_cast<char>('z' ^ 'B'));
    ComplementHex(expected, CIPHER_ENCIPHER);
    const QString stored = CipherText(plain, CIPHER_ENCIPHER, key);
    EXPECT_EQ(stored, QString::fromLatin1(expected));
    // Four plain bytes and three escape digits make 7 bytes, or 14 hex digits.
    EXPECT_EQ(stored.size(), 2 * (plain.size() + 3));
    EXPECT_EQ(CipherText(stored, CIPHER_DECIPHER, key), plain);
}

TEST(ComplementHex, WritesAndReadsComplementedDigits)
{
    // The length is given because the first byte is NUL and would end the literal. Each byte is
    // inverted before it is written: 0x12 becomes 0xED, "ED".
    QByteArray bytes("\x00\xFF\x12", 3);
    ComplementHex(bytes, CIPHER_ENCIPHER);
    EXPECT_EQ(bytes, QByteArray("FF00ED"));
    ComplementHex(bytes, CIPHER_DECIPHER);
    EXPECT_EQ(bytes, QByteArray("\x00\xFF\x12", 3));

    QByteArray single("FF");
    ComplementHex(single, CIPHER_DECIPHER);
    EXPECT_EQ(single, QByteArray(1, '\0'));
}

TEST(CipherText, MalformedStoredTextGivesWrongTextNotACrash)
{
    // An odd length, letters that are no hex digits, lower-case digits and characters outside
    // Latin-1. The results are not compared; the test passes when each call returns.
    for (const QStringView stored :
         {QStringView(u"F"), QStringView(u"zz"), QStringView(u"ab12"), QStringView(u"中文")})
        CipherText(stored, CIPHER_DECIPHER);
}

// Eight threads decipher the same text 200 times each, 1600 calls in all, so state shared between
// calls would show as a wrong result.
TEST(CipherText, ThreadsDecipherAtTheSameTime)
{
    const QString plain = QStringLiteral("店铺地址有误，请检查后重试。");
    const QString stored = CipherText(plain, CIPHER_ENCIPHER);
    std::vector<std::thread> threads;
    // Atomic, as all threads may add to it; it is read only after they are joined.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 200; ++i)
                {
                    if (CipherText(stored, CIPHER_DECIPHER) != plain)
                        ++mismatches;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
