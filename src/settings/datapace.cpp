// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/datapace.h"

#include <cstddef>

namespace
{

struct ST_PACENAME
{
    DataPace pace;
    QStringView name;
    int nGapMs;
};

// In the order of DataPace.
constexpr ST_PACENAME kPaces[] = {
    {DataPace::Slow, u"slow", 6000},
    {DataPace::Normal, u"normal", 3000},
    {DataPace::Fast, u"fast", 1500},
};
static_assert(kPaces[0].pace == DataPace::Slow && kPaces[1].pace == DataPace::Normal &&
              kPaces[2].pace == DataPace::Fast);

} // namespace

int DataPaceGapMs(DataPace pace)
{
    return kPaces[static_cast<std::size_t>(pace)].nGapMs;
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
