// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include <QString>
#include <QStringList>

// What the information service tells the program: the information list (0
// the newest version's name, 1 the address it is obtained from, 2 to 6 free)
// and the names of the site box. The program takes only an answer with seven
// elements and some site names; other answers serve to try it.
struct ST_INFOANSWER
{
    QStringList info;
    QStringList siteNames;
};

// The answer to a service address when the entry block is elsewhere: that
// block's address.
std::string EntriesLinkAnswer(const QString& blockAddress);

// An answer carrying the entry block: each entry ended by the separator, the
// whole enciphered and broken into lines.
std::string EntryBlockAnswer(const QStringList& entries);

// The answer to an information request: both sections, the elements and the
// names joined with "|" as they stand, enciphered and followed by "OK".
std::string InfoAnswer(const ST_INFOANSWER& answer);
