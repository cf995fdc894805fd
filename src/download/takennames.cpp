// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/takennames.h"

namespace
{

// A name as the case-insensitive comparison of FindPictureName sees it: each
// UTF-16 unit folded, a low surrogate together with the high one before it.
// Two names compare equal there exactly when their keys are equal.
std::u32string NameKey(QStringView name)
{
    std::u32string key;
    key.reserve(static_cast<std::size_t>(name.size()));
    char32_t last = 0;
    for (const QChar unit : name)
    {
        char32_t ucs4 = unit.unicode();
        if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
            ucs4 = QChar::surrogateToUcs4(static_cast<char16_t>(last), unit.unicode());
        last = unit.unicode();
        key.push_back(QChar::toCaseFolded(ucs4));
    }
    return key;
}

} // namespace

CTakenNames::CTakenNames(const QStringList& names)
{
    m_keys.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        Add(name);
}

bool CTakenNames::Contains(const QString& name) const
{
    return m_keys.contains(NameKey(name));
}

void CTakenNames::Add(const QString& name)
{
    m_keys.insert(NameKey(name));
}

unsigned CTakenNames::FirstMark(const QString& name) const
{
    const auto found = m_freeMarks.find(NameKey(name));
    return found == m_freeMarks.end() ? 1 : found->second;
}

void CTakenNames::SetFreeMark(const QString& name, unsigned mark)
{
    m_freeMarks[NameKey(name)] = mark;
}
