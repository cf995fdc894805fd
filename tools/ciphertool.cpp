// Prints the stored (enciphered) form of plain texts, so that every stored
// text of the program can be prepared with the program's own key; with -d it
// prints the plain text of stored forms, to check them.
//
//   kestrow-cipher TEXT...        one stored form per line
//   kestrow-cipher -d STORED...   one plain text per line
//   without texts, each line of standard input is one text.

#include <cstdio>
#include <iostream>
#include <string>

#include <QString>
#include <QStringList>

#include "text/ciphertext.h"

namespace {

void PrintConverted(const QString& text, int direction)
{
    const QString converted = CipherText(text, direction);
    std::cout << converted.toStdString() << '\n';
}

}  // namespace

int main(int argc, char* argv[])
{
    int direction = CIPHER_ENCIPHER;
    QStringList texts;
    for (int i = 1; i < argc; ++i)
    {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("-d"))
            direction = CIPHER_DECIPHER;
        else if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help"))
        {
            std::cout << "usage: kestrow-cipher [-d] [TEXT...]\n"
                         "Prints the stored form of each plain TEXT (with -d: the plain text of\n"
                         "each stored form). Without TEXT, each line of standard input is one.\n";
            return 0;
        }
        else
            texts.append(arg);
    }
    if (!texts.isEmpty())
    {
        for (const QString& text : texts)
            PrintConverted(text, direction);
        return 0;
    }
    for (std::string line; std::getline(std::cin, line);)
        PrintConverted(QString::fromStdString(line), direction);
    return 0;
}
