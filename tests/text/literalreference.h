// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <utility>

#include <QString>

#include "text/markertext.h"

// The tag and entity rules done literally, step by step as they are stated;
// the fast versions must agree with them on every text.

inline QString StripTagsLiterally(const QString& text)
{
    QString result = text;
    QString work = text;
    for (QString tag = TextBetween(u"<", u">", BETWEEN_CONSUME, work); !tag.isEmpty();
         tag = TextBetween(u"<", u">", BETWEEN_CONSUME, work))
        result.remove(QLatin1Char('<') + tag + QLatin1Char('>'));
    return result;
}

inline QString DecodeEntitiesLiterally(QString text)
{
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
        {QStringLiteral("&hellip;"), QStringLiteral("\u2026")},
        {QStringLiteral("&#39;"), QStringLiteral("'")},
    };
    for (const auto& [entity, character] : steps)
        text.replace(entity, character);
    return text;
}
