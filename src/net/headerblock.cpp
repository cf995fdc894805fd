#include "net/headerblock.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

QString HeaderValue(QStringView block, QStringView name)
{
    for (QStringView line : block.tokenize(u'\n'))
    {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0 || line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        return line.sliced(colon + 1).trimmed().toString();
    }
    return {};
}

int StatusCode(QStringView block)
{
    if (!block.startsWith(u"HTTP/"))
        return 0;
    const qsizetype space = block.indexOf(u' ');
    if (space < 0)
        return 0;
    bool ok = false;
    const int code =
        block.sliced(space + 1, qMin<qsizetype>(3, block.size() - space - 1)).toInt(&ok);
    return ok ? code : 0;
}

std::optional<std::int64_t> ParseHttpDate(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    static const QString kFormats[] = {
        QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"),
        QStringLiteral("dddd, dd-MMM-yy HH:mm:ss 'GMT'"),
        QStringLiteral("ddd MMM d HH:mm:ss yyyy"),
    };
    const QLocale c = QLocale::c();
    for (const QString& format : kFormats)
    {
        QDateTime time = c.toDateTime(trimmed.simplified(), format);
        if (!time.isValid())
            continue;
        time.setTimeZone(QTimeZone::utc());
        // Two-digit years of the old form name the nearest century.
        if (time.date().year() < 1970)
            time = time.addYears(100);
        return time.toMSecsSinceEpoch();
    }
    return std::nullopt;
}
