#include "text/entities.h"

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
