// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/entities.h"

#include <algorithm>
#include <iterator>

namespace
{

struct Entity
{
    QStringView name;
    char16_t character;
};

// The entities after "&amp;" in the order of decoding: the ampersand that
// "&amp;" leaves can begin one of them, so "&amp;lt;" ends as "<". "&quot;"
// is decoded before "&amp;", so "&amp;quot;" stays "&quot;".
constexpr Entity kAfterAmpersand[] = {
    {u"lt;", u'<'}, {u"gt;", u'>'}, {u"nbsp;", u' '}, {u"hellip;", 0x2026}, {u"#39;", u'\''},
};

constexpr Entity kEntities[] = {
    {u"&quot;", u'"'}, {u"&lt;", u'<'},       {u"&gt;", u'>'},
    {u"&nbsp;", u' '}, {u"&hellip;", 0x2026}, {u"&#39;", u'\''},
};

constexpr QStringView kAmpersand = u"&amp;";

// The entity that begins the text, if any; length is what it covers.
const Entity* EntityAt(QStringView text, const Entity* first, const Entity* last)
{
    for (const Entity* entity = first; entity != last; ++entity)
    {
        if (text.startsWith(entity->name))
            return entity;
    }
    return nullptr;
}

} // namespace

// One pass that gives what decoding the seven entities one after another in
// their order gives: entities never overlap, and only the ampersand that
// "&amp;" leaves can form a new entity, with the text that follows it.
void DecodeEntities(QString& text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return;
    const QStringView source(text);
    QString decoded;
    decoded.reserve(text.size());
    qsizetype copied = 0;
    while (amp >= 0)
    {
        decoded.append(source.mid(copied, amp - copied));
        const QStringView rest = source.sliced(amp);
        qsizetype consumed = 1;
        if (rest.startsWith(kAmpersand))
        {
            consumed = kAmpersand.size();
            const Entity* next = EntityAt(rest.sliced(consumed), std::begin(kAfterAmpersand),
                                          std::end(kAfterAmpersand));
            if (next != nullptr)
            {
                decoded.append(QChar(next->character));
                consumed += next->name.size();
            }
            else
            {
                decoded.append(u'&');
            }
        }
        else if (const Entity* entity = EntityAt(rest, std::begin(kEntities), std::end(kEntities)))
        {
            decoded.append(QChar(entity->character));
            consumed = entity->name.size();
        }
        else
        {
            decoded.append(u'&');
        }
        copied = amp + consumed;
        amp = text.indexOf(u'&', copied);
    }
    decoded.append(source.sliced(copied));
    text = std::move(decoded);
}

namespace
{

struct NamedCharacter
{
    QStringView name; // between "&" and ";"
    char32_t character;
};

constexpr NamedCharacter kNamedCharacters[] = {
    {u"amp", U'&'},    {u"lt", U'<'},     {u"gt", U'>'},    {u"quot", U'"'},  {u"apos", U'\''},
    {u"nbsp", U' '},   {u"yen", U'¥'},    {u"copy", U'©'},  {u"reg", U'®'},   {u"trade", U'™'},
    {u"middot", U'·'}, {u"hellip", U'…'}, {u"mdash", U'—'}, {u"ndash", U'–'}, {u"ldquo", U'“'},
    {u"rdquo", U'”'},  {u"lsquo", U'‘'},  {u"rsquo", U'’'}, {u"times", U'×'}, {u"deg", U'°'},
    {u"plusmn", U'±'}, {u"laquo", U'«'},  {u"raquo", U'»'}, {u"bull", U'•'},
};

// The longest reference worth reading: "&#x10FFFF;" and the longest name.
constexpr qsizetype kLongestReference = 12;

bool IsCharacter(char32_t code)
{
    return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

int DigitValue(QChar digit, int base)
{
    const char16_t unit = digit.unicode();
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (base == 16 && unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (base == 16 && unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// The character a reference body (the text between "&" and ";") names; 0
// when it names none.
char32_t ReferencedCharacter(QStringView body)
{
    if (!body.startsWith(u'#'))
    {
        for (const NamedCharacter& named : kNamedCharacters)
        {
            if (body == named.name)
                return named.character;
        }
        return 0;
    }
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    const int base = hex ? 16 : 10;
    const QStringView digits = body.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return 0;
    char32_t code = 0;
    for (QChar digit : digits)
    {
        const int value = DigitValue(digit, base);
        if (value < 0 || code > 0x10FFFF)
            return 0;
        code = code * static_cast<char32_t>(base) + static_cast<char32_t>(value);
    }
    return IsCharacter(code) ? code : 0;
}

} // namespace

void DecodeCharacterReferences(QString& text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return;
    const QStringView source(text);
    QString decoded;
    decoded.reserve(text.size());
    qsizetype copied = 0;
    for (; amp >= 0; amp = text.indexOf(u'&', amp + 1))
    {
        // The ";" is looked for close by only, so a text of many "&" costs no
        // more than its length.
        const QStringView window = source.sliced(amp + 1).first(
            std::min<qsizetype>(kLongestReference, source.size() - amp - 1));
        const qsizetype length = window.indexOf(u';');
        if (length < 0)
            continue;
        const char32_t character = ReferencedCharacter(window.first(length));
        if (character == 0)
            continue;
        decoded.append(source.sliced(copied, amp - copied));
        decoded.append(QString::fromUcs4(&character, 1));
        copied = amp + length + 2;
    }
    decoded.append(source.sliced(copied));
    text = std::move(decoded);
}
