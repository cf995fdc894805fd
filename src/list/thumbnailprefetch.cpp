// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/thumbnailprefetch.h"

#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "list/thumbnailfile.h"

namespace
{

constexpr int kPending = -2;

} // namespace

CThumbnailPrefetch::CThumbnailPrefetch(CVantrelCore& core, int count)
    : m_core(core), m_nCount(count), m_images(static_cast<std::size_t>(count), kPending)
{
    for (int i = 0; i < kFetchers && i < count; ++i)
    {
        try
        {
            m_fetchers.emplace_back(&CThumbnailPrefetch::Fetcher, this);
        }
        catch (const std::system_error&)
        {
            // The refill fetches what no fetcher takes itself.
            break;
        }
    }
}

CThumbnailPrefetch::~CThumbnailPrefetch()
{
    // Nothing new starts; fetches under way end with the stop signal or
    // their answer.
    m_nNext = m_nCount;
    for (std::thread& fetcher : m_fetchers)
        fetcher.join();
}

void CThumbnailPrefetch::Fetcher()
{
    // Every position taken gets its result, also once the change of layout
    // is stopped (then at once and without a picture), so that the refill
    // never waits for a position nobody fills.
    for (;;)
    {
        const int position = m_nNext++;
        if (position >= m_nCount)
            return;
        const ST_PERLISTRECORD& record = m_core.m_itemList.At(position);
        int image = record.nImage;
        if (image == -1 && m_core.m_nPreviewState != PREVIEW_STOP)
        {
            const QString path = ThumbnailPath(m_core.m_strAppDir, position);
            if (FetchThumbnailFile(record.strPicUrl, record.strFoundOn, path,
                                   &m_core.m_previewCancel))
                image = m_core.Port().AddThumbnail(path);
        }
        {
            std::lock_guard lock(m_mutex);
            m_images[static_cast<std::size_t>(position)] = image;
        }
        m_done.notify_all();
    }
}

int CThumbnailPrefetch::Await(int position)
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this, position]
                { return m_images[static_cast<std::size_t>(position)] != kPending; });
    return m_images[static_cast<std::size_t>(position)];
}
