#include "net/headerblock.h"

#include <QDateTime>
#include <QStringList>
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

namespace
{

int MonthNumber(QStringView name)
{
    static constexpr QStringView kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                              u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    for (int i = 0; i < 12; ++i)
    {
        if (name == kMonths[i])
            return i + 1;
    }
    return 0;
}

int Number(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

} // namespace

std::optional<std::int64_t> ParseHttpDate(QStringView text)
{
    // The three forms: "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94
    // 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994". The fields are read one
    // by one and the time is built in UTC directly, so no local-time
    // conversion of the C library runs (it is not safe on every thread).
    const QString simplified = text.toString().simplified();
    const QStringList words = simplified.split(u' ');
    int day = -1;
    int month = 0;
    int year = -1;
    QStringView clock;
    if (words.size() == 4 && words[0].endsWith(u',') && words[3] == u"GMT" &&
        words[1].count(u'-') == 2)
    {
        const QStringList parts = words[1].split(u'-');
        day = Number(parts[0]);
        month = MonthNumber(parts[1]);
        year = Number(parts[2]);
        if (year >= 0 && year < 100)
            year += year < 70 ? 2000 : 1900;
        clock = words[2];
    }
    else if (words.size() == 6 && words[0].endsWith(u',') && words[5] == u"GMT")
    {
        day = Number(words[1]);
        month = MonthNumber(words[2]);
        year = Number(words[3]);
        clock = words[4];
    }
    else if (words.size() == 5)
    {
        month = MonthNumber(words[1]);
        day = Number(words[2]);
        clock = words[3];
        year = Number(words[4]);
    }
    const QStringList hms = clock.toString().split(u':');
    if (hms.size() != 3)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(Number(hms[0]), Number(hms[1]), Number(hms[2]));
    if (year < 0 || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
}
