#include "text/entities.h"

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
