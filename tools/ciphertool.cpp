// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the stored (enciphered) form of plain texts, so that every stored
// text of the program can be prepared with the program's own key; with -d it
// prints the plain text of stored forms, to check them.
//
//   kestrow-cipher TEXT...        one stored form per line
//   kestrow-cipher -e TEXT...     the same, with \r, \n, \t and \\ in TEXT read
//                                 as carriage return, line feed, tab and backslash
//   kestrow-cipher -d STORED...   one plain text per line
//   without texts, each line of standard input is one text.

#include <cstdio>
#include <iostream>
#include <string>

#include <QString>
#include <QStringList>

#include "text/ciphertext.h"

namespace
{

QString Unescape(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] != u'\\' || i + 1 == text.size())
        {
            plain.append(text[i]);
            continue;
        }
        const QChar next = text[++i];
        plain.append(next == u'n'   ? QChar(u'\n')
                     : next == u'r' ? QChar(u'\r')
                     : next == u't' ? QChar(u'\t')
                                    : next);
    }
    return plain;
}

void PrintConverted(const QString& text, int direction, bool escapes)
{
    const QString converted = CipherText(escapes ? Unescape(text) : text, direction);
    std::cout << converted.toStdString() << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    int direction = CIPHER_ENCIPHER;
    bool escapes = false;
    QStringList texts;
    for (int i = 1; i < argc; ++i)
    {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("-d"))
            direction = CIPHER_DECIPHER;
        else if (arg == QStringLiteral("-e"))
            escapes = true;
        else if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help"))
        {
            std::cout << "usage: kestrow-cipher [-e] [-d] [TEXT...]\n"
                         "Prints the stored form of each plain TEXT (with -d: the plain text of\n"
                         "each stored form). With -e, \\r \\n \\t and \\\\ in TEXT stand for\n"
                         "carriage return, line feed, tab and backslash. Without TEXT, each line\n"
                         "of standard input is one.\n";
            return 0;
        }
        else
            texts.append(arg);
    }
    if (!texts.isEmpty())
    {
        for (const QString& text : texts)
            PrintConverted(text, direction, escapes);
        return 0;
    }
    for (std::string line; std::getline(std::cin, line);)
        PrintConverted(QString::fromStdString(line), direction, escapes);
    return 0;
}
