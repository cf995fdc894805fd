// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/filename.h"

#include <QDateTime>

#include "text/entities.h"

namespace
{

constexpr qsizetype kMaxGeneratedLength = 1000;
constexpr char16_t kIdeographicFullStop = 0x3002;

// Every run of blanks becomes one blank: what replacing two blanks by one
// until none are left gives.
void FoldBlankRuns(QString& text)
{
    QChar* out = text.data();
    const QChar* in = out;
    const QChar* end = in + text.size();
    for (; in != end; ++in)
    {
        if (*in == u' ' && out != text.constData() && out[-1] == u' ')
            continue;
        *out++ = *in;
    }
    text.truncate(out - text.constData());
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

bool IsForbidden(char16_t c)
{
    switch (c)
    {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        // Control characters have no place in a name; a tab becomes "_" below.
        return (c < 0x20 && c != u'\t') || c == 0x7F;
    }
}

void RemoveForbidden(QString& text)
{
    QChar* out = text.data();
    const QChar* in = out;
    const QChar* end = in + text.size();
    for (; in != end; ++in)
    {
        const char16_t c = in->unicode();
        if (IsForbidden(c))
            continue;
        *out++ = c == u'\t' ? QChar(u'_') : *in;
    }
    text.truncate(out - text.constData());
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

bool HasDotAtAnEnd(const QString& text)
{
    return !text.isEmpty() && (text.front() == u'.' || text.back() == u'.');
}

} // namespace

void CleanFileName(QString& text, bool bGenerate)
{
    DecodeEntities(text);
    FoldBlankRuns(text);
    text = text.trimmed();
    if (IsDotsOnly(text))
        text.fill(QChar(kIdeographicFullStop));
    RemoveForbidden(text);
    // Dots and blanks at the ends go together until neither is left: a name
    // such as ". .. ." would otherwise end as "..", a step out of its folder,
    // or as a name that a second cleaning turns into one.
    do
    {
        TrimDots(text);
        text = text.trimmed();
    } while (HasDotAtAnEnd(text));
    if (bGenerate && (text.isEmpty() || text.size() >= kMaxGeneratedLength))
        text = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

void FitNameBytes(QString& name, int reservedBytes)
{
    const qsizetype budget = kMaxNameBytes - reservedBytes;
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < name.size())
    {
        const char16_t c = name[i].unicode();
        qsizetype units = 1;
        qsizetype bytes = 3; // a lone surrogate is written as U+FFFD
        if (c < 0x80)
            bytes = 1;
        else if (c < 0x800)
            bytes = 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
        {
            units = 2;
            bytes = 4;
        }
        if (used + bytes > budget)
            break;
        used += bytes;
        i += units;
    }
    name.truncate(i);
}

void CutWholeChars(QString& name, qsizetype limit)
{
    if (name.size() <= limit)
        return;
    if (limit <= 0)
    {
        name.clear();
        return;
    }
    if (name[limit - 1].isHighSurrogate())
        --limit;
    name.truncate(limit);
}
