#include "text/filename.h"

#include <QDateTime>

#include "text/entities.h"

namespace {

constexpr qsizetype kMaxGeneratedLength = 1000;
constexpr char16_t kIdeographicFullStop = 0x3002;

void FoldBlankRuns(QString& text)
{
    QString folded;
    folded.reserve(text.size());
    for (QChar c : std::as_const(text))
    {
        if (c == u' ' && !folded.isEmpty() && folded.back() == u' ')
            continue;
        folded.append(c);
    }
    text = std::move(folded);
}

bool IsDotsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
    {
        if (c != u'.')
            return false;
    }
    return true;
}

void RemoveForbidden(QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : std::as_const(text))
    {
        switch (c.unicode())
        {
        case u'\r':
        case u'\n':
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
        case 0x0007:
            break;
        case u'\t':
            kept.append(u'_');
            break;
        default:
            kept.append(c);
        }
    }
    text = std::move(kept);
}

void TrimDots(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u'.')
        --end;
    qsizetype begin = 0;
    while (begin < end && text[begin] == u'.')
        ++begin;
    text = text.mid(begin, end - begin);
}

}  // namespace

void CleanFileName(QString& text, bool bGenerate)
{
    DecodeEntities(text);
    FoldBlankRuns(text);
    text = text.trimmed();
    if (IsDotsOnly(text))
        text.fill(QChar(kIdeographicFullStop));
    RemoveForbidden(text);
    TrimDots(text);
    text = text.trimmed();
    if (bGenerate && (text.isEmpty() || text.size() >= kMaxGeneratedLength))
        text = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}
