#include "text/entities.h"

#include <vector>

#include <QSet>

void DecodeEntities(QString& text)
{
    if (!text.contains(u'&'))
        return;
    static const struct
    {
        QString entity;
        QString character;
    } kEntities[] = {
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
        {QStringLiteral("&hellip;"), QString(QChar(0x2026))},
        {QStringLiteral("&#39;"), QStringLiteral("'")},
    };
    // Each step sees what the steps before it produced.
    for (const auto& step : kEntities)
        text.replace(step.entity, step.character);
}

namespace {

struct TagSpan
{
    qsizetype open;   // position of "<"
    qsizetype close;  // position of the first ">" after it
};

// Collects the spans "<...>" when every "<" meets a ">" before the next "<".
// Then no tag holds a "<", no two spans overlap and removing one span never
// joins its neighbours into a new one, so removing the tags one after another
// equals removing all their spans at once. Returns false otherwise.
bool CollectFlatSpans(QStringView text, std::vector<TagSpan>& spans)
{
    qsizetype open = -1;
    const QChar* data = text.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
    {
        const char16_t c = data[i].unicode();
        if (c == u'<')
        {
            if (open >= 0)
                return false;
            open = i;
        }
        else if (c == u'>' && open >= 0)
        {
            spans.push_back({open, i});
            open = -1;
        }
    }
    return true;
}

QString StripFlatTags(const QString& text, const std::vector<TagSpan>& spans)
{
    const QStringView view(text);
    auto content = [&](const TagSpan& s) { return view.mid(s.open + 1, s.close - s.open - 1); };

    // The tags are the contents of the spans up to the first empty pair.
    QSet<QStringView> tags;
    for (const TagSpan& s : spans)
    {
        if (s.close == s.open + 1)
            break;
        tags.insert(content(s));
    }
    if (tags.isEmpty())
        return text;

    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    for (const TagSpan& s : spans)
    {
        if (!tags.contains(content(s)))
            continue;
        result.append(view.mid(kept, s.open - kept));
        kept = s.close + 1;
    }
    result.append(view.mid(kept));
    return result;
}

// Each "<" in turn names the tag up to the next ">"; every occurrence of that
// tag is removed from the result before the next "<" is looked at.
QString StripNestedTags(const QString& text)
{
    QString result = text;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open + 1))
    {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close <= open + 1)
            break;
        result.remove(text.mid(open, close - open + 1));
    }
    return result;
}

}  // namespace

QString StripTags(const QString& text)
{
    std::vector<TagSpan> spans;
    if (CollectFlatSpans(text, spans))
        return StripFlatTags(text, spans);
    return StripNestedTags(text);
}
