// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/scriptdata.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace
{

bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

qsizetype SkipSpace(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// Where the value of the first key named key at or after from begins (its
// first character after the ":"); -1 when there is none.
qsizetype ValueOf(QStringView text, QStringView key, qsizetype from)
{
    for (qsizetype at = text.indexOf(key, from); at >= 0; at = text.indexOf(key, at + 1))
    {
        qsizetype end = at + key.size();
        const QChar before = at > 0 ? text[at - 1] : QChar(u' ');
        if (before == u'"' || before == u'\'')
        {
            if (end >= text.size() || text[end] != before)
                continue;
            ++end;
        }
        else if (IsNamePart(before) || (end < text.size() && IsNamePart(text[end])))
        {
            continue;
        }
        end = SkipSpace(text, end);
        if (end < text.size() && text[end] == u':')
            return SkipSpace(text, end + 1);
    }
    return -1;
}

// Where the value of the first key named key at or after from that begins
// with one of openers begins; -1 when there is none. A key may stand more
// than once with values of other kinds ("images":null before the array).
qsizetype ValueOpenedBy(QStringView text, QStringView key, qsizetype from, QStringView openers)
{
    for (qsizetype begin = ValueOf(text, key, std::max<qsizetype>(from, 0)); begin >= 0;
         begin = ValueOf(text, key, begin))
    {
        if (begin < text.size() && openers.contains(text[begin]))
            return begin;
    }
    return -1;
}

// The end (one past the closing quote) of the string literal that begins
// at begin; -1 when it is not closed.
qsizetype StringEnd(QStringView text, qsizetype begin)
{
    const QChar quote = text[begin];
    for (qsizetype at = begin + 1; at < text.size(); ++at)
    {
        if (text[at] == u'\\')
            ++at;
        else if (text[at] == quote)
            return at + 1;
    }
    return -1;
}

// The text of a string literal with its escapes undone.
QString Unquoted(QStringView literal)
{
    const QStringView inner = literal.sliced(1, literal.size() - 2);
    QString value;
    value.reserve(inner.size());
    for (qsizetype at = 0; at < inner.size(); ++at)
    {
        if (inner[at] != u'\\' || at + 1 == inner.size())
        {
            value.append(inner[at]);
            continue;
        }
        const QChar escaped = inner[++at];
        if (escaped == u'n')
            value.append(u'\n');
        else if (escaped == u't')
            value.append(u'\t');
        else if (escaped == u'r')
            value.append(u'\r');
        else if (escaped == u'u' && at + 4 < inner.size())
        {
            bool ok = false;
            const ushort unit = inner.sliced(at + 1, 4).toUShort(&ok, 16);
            value.append(ok ? QChar(unit) : escaped);
            if (ok)
                at += 4;
        }
        else
            value.append(escaped);
    }
    return value;
}

// The end (one past the "]") of the array that begins at begin; -1 when it
// is not closed.
qsizetype ArrayEnd(QStringView text, qsizetype begin)
{
    int depth = 0;
    for (qsizetype at = begin; at < text.size(); ++at)
    {
        const QChar c = text[at];
        if (c == u'"' || c == u'\'')
        {
            at = StringEnd(text, at);
            if (at < 0)
                return -1;
            --at;
        }
        else if (c == u'[' || c == u'{')
            ++depth;
        else if ((c == u']' || c == u'}') && --depth == 0)
            return at + 1;
    }
    return -1;
}

// The string elements of an array the JSON reader refuses: its top-level
// string literals, in either kind of quotes.
QStringList LooseStrings(QStringView array)
{
    QStringList strings;
    int depth = 0;
    for (qsizetype at = 0; at < array.size(); ++at)
    {
        const QChar c = array[at];
        if (c == u'"' || c == u'\'')
        {
            const qsizetype end = StringEnd(array, at);
            if (end < 0)
                break;
            if (depth == 1)
                strings.append(Unquoted(array.sliced(at, end - at)));
            at = end - 1;
        }
        else if (c == u'[' || c == u'{')
            ++depth;
        else if (c == u']' || c == u'}')
            --depth;
    }
    return strings;
}

} // namespace

QStringList ScriptStringArray(QStringView text, QStringView key, qsizetype from)
{
    const qsizetype begin = ValueOpenedBy(text, key, from, u"[");
    if (begin < 0)
        return {};
    const qsizetype end = ArrayEnd(text, begin);
    if (end < 0)
        return {};
    const QStringView array = text.sliced(begin, end - begin);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(array.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return LooseStrings(array);
    QStringList strings;
    for (const QJsonValue& element : document.array())
    {
        if (element.isString())
            strings.append(element.toString());
    }
    return strings;
}

QString ScriptString(QStringView text, QStringView key, qsizetype from)
{
    const qsizetype begin = ValueOpenedBy(text, key, from, u"\"'");
    if (begin < 0)
        return {};
    const qsizetype end = StringEnd(text, begin);
    return end < 0 ? QString() : Unquoted(text.sliced(begin, end - begin));
}
