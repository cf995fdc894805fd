// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/thumbnailfile.h"

#include <QDir>
#include <QFileInfo>

#include "net/httprequest.h"
#include "net/urlsource.h"

QString ThumbnailPath(const QString& strAppDir, int position)
{
    return strAppDir + QStringLiteral("tmp/%1.jpg").arg(position);
}

bool FetchThumbnailFile(const QString& address, const QString& namedBy, const QString& path,
                        const CStopSignal* pCancel)
{
    if (address.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    ST_HTTPREQUEST request(address, path, 20000);
    request.strNamedBy = namedBy;
    request.nMaxSizeKB = kMaxThumbnailKB;
    request.pCancel = pCancel;
    // One attempt and no pause after a failure: a broken small picture
    // leaves its cell empty and the refill goes on to the next item.
    request.byRetryDelay = 0;
    CUrlSource source;
    return source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
}
