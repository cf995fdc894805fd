#include "download/offerpagereader.h"

#include <QStringList>

#include "core/vantrelcore.h"
#include "download/descriptionreader.h"
#include "download/downpool.h"
#include "download/picturenaming.h"
#include "net/urlsource.h"
#include "text/markertext.h"
#include "text/pagedump.h"

namespace
{

constexpr QStringView kDescriptionMarker = u"data-tfs-url=\"";

const QString kReadError =
    QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");

bool Closed(const CVantrelCore& window)
{
    return window.m_nDownState == DOWN_ITEMCLOSED || window.m_nDownState == DOWN_STOP;
}

QString OfferPageText(CVantrelCore& window, const CStopSignal* pCancel, int item)
{
    if (QString kept = window.m_strItemInfo.Get(); !kept.isEmpty())
        return kept;
    ST_HTTPREQUEST request(window.m_itemList.At(item).strUrl, QString(), 20000);
    request.pCancel = pCancel;
    CUrlSource source;
    if (!source.Fetch(request, 0))
        return {};
    return source.GetBodyText(TEXT_GUNZIP);
}

// Adds the offer's main pictures; false when the reader must stop.
bool AddMainPictures(CVantrelCore& window, const ST_SAVESET& rules, const QString& page, int item)
{
    const QStringView marker = CountMarker(page, u"\"original\":\"") > 0
                                   ? QStringView(u"\"original\":\"")
                                   : QStringView(u"image:url(");
    QStringList pieces;
    if (SplitText(page, marker, pieces) == 0)
        return true;
    for (qsizetype n = 1; n < pieces.size(); ++n)
    {
        const qsizetype quote = pieces[n].indexOf(u'"');
        const QString address = quote >= 0 ? pieces[n].left(quote) : QString();
        if (!address.contains(u"http://"))
            continue;
        AddPictureInfo(window, rules, address, QStringLiteral("主图_%1").arg(n), QString(), item);
        if (Closed(window))
            return false;
    }
    return true;
}

} // namespace

void ReadOfferPage(CVantrelCore& window, const ST_SAVESET& rules, const CStopSignal* pCancel,
                   int item)
{
    QString page = OfferPageText(window, pCancel, item);
    if (page.isEmpty())
        return;
    if (page.indexOf(kDescriptionMarker) <= 0)
    {
        DumpPageToLog(window.m_strAppDir + QStringLiteral("log.err"), page);
        window.Port().MessageBox(kReadError);
        return;
    }
    const QString descriptionAddress = TextBetween(kDescriptionMarker, u"\"", 0, page);

    // The options choose the stages for offers as they do for items: only
    // the description, or only the main pictures.
    const std::uint16_t flags = rules.wFlags;
    if ((flags & SAVE_DESCONLY) == 0 && !AddMainPictures(window, rules, page, item))
        return;
    if ((flags & SAVE_MAINONLY) == 0)
        ReadDescriptionPictures(window, rules, pCancel, descriptionAddress, item);
}
