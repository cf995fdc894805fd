// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/gridrows.h"

#include <optional>

#include "core/vantrelcore.h"
#include "core/listrecord.h"
#include "list/thumbnailfile.h"
#include "list/thumbnailprefetch.h"
#include "text/filename.h"

// Shows item list records in the grid, as text rows or as thumbnail cells, whichever m_bPreview
// selects. FillGridRow handles one position for both callers: AddAndShowRecord, for a record just
// added, and RefillGrid, which walks the whole list and can have thumbnails prefetched. The image
// number stays in the record, so later refills need no new fetch.
QStringList GridRowTexts(const ST_PERLISTRECORD& record)
{
    const QString count =
        record.nPicCount == -1
            ? QString::fromUtf8(kGridRowWords[0])
            : QStringLiteral("%1").arg(static_cast<unsigned>(record.nPicCount), 4);
    QString remark;
    // The sign is tested first, since a negative value can have the flag bits set too. It is shown
    // as its low 31 bits in decimal: 0x80000005 gives "00000005". Otherwise the lowest set flag
    // wins, so 6 gives the word for 0x2.
    if (record.nAttr < 0)
        remark = QStringLiteral("%1").arg(static_cast<unsigned>(record.nAttr) & 0x7FFFFFFFu, 8, 10,
                                          QLatin1Char('0'));
    else if (record.nAttr & 0x1)
        remark = QString::fromUtf8(kGridRowWords[1]);
    else if (record.nAttr & 0x2)
        remark = QString::fromUtf8(kGridRowWords[2]);
    else if (record.nAttr & 0x4)
        remark = QString::fromUtf8(kGridRowWords[3]);
    return {record.strTitle, count, remark, QString(), QString()};
}

void FillGridRow(CVantrelCore& core, int position, CThumbnailPrefetch* prefetch)
{
    ST_ITEMLIST& list = core.m_itemList;
    ST_PERLISTRECORD& record = list.At(position);
    if (record.strTitle.size() > kMaxShownTitle)
    {
        // The title is cut between the removal and the insertion, under the list's lock, so that
        // the titles keep matching the record.
        std::lock_guard lock(list.mutex);
        list.titles.remove(record.strTitle);
        CutWholeChars(record.strTitle, kMaxShownTitle);
        list.titles.insert(record.strTitle);
    }
    if (core.m_bPreview)
    {
        // The thumbnail is fetched and scaled once per item list; later
        // changes of layout reuse it.
        if (record.nImage == -1 && prefetch != nullptr)
        {
            record.nImage = prefetch->Await(position);
        }
        else if (record.nImage == -1)
        {
            // A failed fetch leaves nImage at -1, so the next fill of this row tries again.
            const QString path = ThumbnailPath(core.m_strAppDir, position);
            if (FetchThumbnailFile(record.strPicUrl, record.strFoundOn, path,
                                   &core.m_previewCancel))
                record.nImage = core.Port().AddThumbnail(path);
        }
        core.Port().SetThumbnailCell(position,
                                     QStringLiteral("%1.%2").arg(position + 1).arg(record.strTitle),
                                     record.nImage);
        return;
    }
    // The filter is case-sensitive and sees the title as already cut, so a word beyond the first
    // 80 characters does not match. Thumbnail cells have returned above and are not filtered.
    const QString filter = core.m_strFilter.Get();
    if (!filter.isEmpty() && !record.strTitle.contains(filter))
        return;
    core.Port().AppendGridRow(position, GridRowTexts(record));
}

int RefillGrid(CVantrelCore& core)
{
    // Read once: CJobControl starts no refill while the list job is alive, and waits for the
    // refill before it frees the records.
    const int count = core.m_itemList.Count();
    std::optional<CThumbnailPrefetch> prefetch;
    if (core.m_bPreview)
        prefetch.emplace(core, count);
    // When the prefetch is not running, a null pointer makes FillGridRow fetch each thumbnail
    // itself.
    CThumbnailPrefetch* ahead = prefetch && prefetch->IsRunning() ? &*prefetch : nullptr;
    for (int position = 0; position < count && core.m_nPreviewState != PREVIEW_STOP; ++position)
        FillGridRow(core, position, ahead);
    prefetch.reset();
    core.Port().AutoSizeGridRows();
    core.m_nPreviewState = JOB_IDLE;
    core.m_strFilter.Set({});
    return 1;
}

void AddAndShowRecord(CVantrelCore& core, const ST_PERLISTRECORD& record)
{
    const int count = AddListRecord(core.m_itemList, record);
    // The new record is the last one, so its position is the returned count less one.
    FillGridRow(core, count - 1);
}
