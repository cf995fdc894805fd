// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include <QString>
#include <QStringList>

// The names an item's pictures have taken, compared as FindPictureName
// compares them (letter case ignored), and for each name the last "(n)"
// mark that made a later picture's copy of it free. Naming the pictures of
// an item costs in proportion to their number, however many share a name.
class CTakenNames
{
public:
    CTakenNames() = default;
    explicit CTakenNames(const QStringList& names);

    bool Contains(const QString& name) const;
    void Add(const QString& name);
    // The mark to try first for another copy of name: 1, or the one that
    // was free the last time, since every mark below it is taken.
    unsigned FirstMark(const QString& name) const;
    void SetFreeMark(const QString& name, unsigned mark);

private:
    std::unordered_set<std::u32string> m_keys;
    std::unordered_map<std::u32string, unsigned> m_freeMarks;
};
