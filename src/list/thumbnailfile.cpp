#include "list/thumbnailfile.h"

#include <QDir>
#include <QFileInfo>

#include "net/httprequest.h"
#include "net/urlsource.h"

QString ThumbnailPath(const QString& strAppDir, int position)
{
    return strAppDir + QStringLiteral("tmp/%1.jpg").arg(position);
}

bool FetchThumbnailFile(const QString& address, const QString& path, const CStopSignal* pCancel)
{
    if (address.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    ST_HTTPREQUEST request(address, path, 20000);
    request.nMaxSizeKB = kMaxThumbnailKB;
    request.pCancel = pCancel;
    CUrlSource source;
    return source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
}
