// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/datapace.h"

namespace
{

struct ST_PACENAME
{
    DataPace pace;
    QStringView name;
    int nGapMs;
};

constexpr ST_PACENAME kPaces[] = {
    {DataPace::Slow, u"slow", 6000},
    {DataPace::Normal, u"normal", 3000},
    {DataPace::Fast, u"fast", 1500},
};

} // namespace

int DataPaceGapMs(DataPace pace)
{
    for (const ST_PACENAME& entry : kPaces)
    {
        if (entry.pace == pace)
            return entry.nGapMs;
    }
    return DataPaceGapMs(DataPace::Normal);
}

std::optional<DataPace> DataPaceOf(int nGapMs, int nJitterMs)
{
    for (const ST_PACENAME& entry : kPaces)
    {
        if (entry.nGapMs == nGapMs && entry.nGapMs == nJitterMs)
            return entry.pace;
    }
    return std::nullopt;
}

std::optional<DataPace> DataPaceNamed(QStringView name)
{
    for (const ST_PACENAME& entry : kPaces)
    {
        if (name.trimmed().compare(entry.name, Qt::CaseInsensitive) == 0)
            return entry.pace;
    }
    return std::nullopt;
}
