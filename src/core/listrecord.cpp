// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/listrecord.h"

#include "text/filename.h"

int ST_ITEMLIST::Count() const
{
    std::lock_guard lock(mutex);
    return static_cast<int>(vecRecords.size());
}

ST_PERLISTRECORD& ST_ITEMLIST::At(int position) const
{
    std::lock_guard lock(mutex);
    return *vecRecords.at(static_cast<size_t>(position));
}

int AddListRecord(ST_ITEMLIST& list, const ST_PERLISTRECORD& record)
{
    auto added = std::make_unique<ST_PERLISTRECORD>(record);
    added->nImage = -1;
    CleanFileName(added->strTitle, true);
    std::lock_guard lock(list.mutex);
    added->nSerial = static_cast<std::int32_t>(list.vecRecords.size());
    if (list.titles.contains(added->strTitle))
    {
        // The numbers below the last one used for this title were taken when
        // that one was chosen: only the numbers after it are tried.
        unsigned& mark = list.lastMarks[added->strTitle];
        QString unique;
        do
        {
            ++mark;
            unique = QStringLiteral("%1 (%2)").arg(added->strTitle, QString::number(mark));
        } while (list.titles.contains(unique));
        added->strTitle = unique;
    }
    list.titles.insert(added->strTitle);
    list.vecRecords.push_back(std::move(added));
    return static_cast<int>(list.vecRecords.size());
}

bool FindRecordTitle(const ST_ITEMLIST& list, const QString& title)
{
    std::lock_guard lock(list.mutex);
    return list.titles.contains(title);
}

void FreeListRecords(ST_ITEMLIST& list)
{
    std::lock_guard lock(list.mutex);
    while (!list.vecRecords.empty())
        list.vecRecords.pop_back();
    list.titles.clear();
    list.lastMarks.clear();
}
