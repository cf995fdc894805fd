// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/offerpagereader.h"

#include <optional>

#include <QCoreApplication>
#include <QStringList>

#include "download/descriptionreader.h"
#include "download/downrun.h"
#include "download/itempagefetch.h"
#include "download/itemtask.h"
#include "download/picturenaming.h"
#include "download/unreadpage.h"
#include "list/pagereading.h"
#include "net/urlsource.h"
#include "text/markertext.h"
#include "text/pageforms.h"
#include "text/scriptdata.h"
#include "text/videoaddress.h"

namespace
{

constexpr QStringView kOfferDescriptionMarker = u"data-tfs-url=\"";

// For a page the reader could not make sense of; the page went to log.err.
QString OfferReadError()
{
    return QCoreApplication::translate(
        "OfferPageReader", "获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");
}

// The offer's page: the text the list job kept for a single offer, else the
// page fetched now.
struct ST_OFFERPAGE
{
    QString strText;
    QString strFinalAddress; // where the answer came from
};

ST_OFFERPAGE OfferPageText(const CDownRun& run, CItemPageFetch& pages, const ST_ITEMTASK& task)
{
    const ST_PERLISTRECORD& record = run.Record(task);
    const QString address = record.strUrl;
    if (const QString& kept = run.Inputs().strKeptOfferPage; !kept.isEmpty())
        return {kept, address};
    CUrlSource source;
    ST_HTTPREQUEST request(address, QString(), 20000);
    request.strNamedBy = record.strFoundOn;
    if (!pages.FetchPage(request, source))
        return {};
    return {source.GetBodyText(PageTextOptions(run.Forms(), TEXT_GUNZIP)),
            source.Outcome().strFinalAddress};
}

// The description document: "data-tfs-url"; today's pages name it as
// "detailUrl" in their script data. Empty when the page names none.
std::optional<QString> OfferDescriptionAddress(const CPageForms& forms, QString& page,
                                          const QString& pageAddress)
{
    if (page.indexOf(kOfferDescriptionMarker) > 0)
        return forms.Absolute(TextBetween(kOfferDescriptionMarker, u"\"", 0, page), pageAddress);
    if (!forms.Today())
        return std::nullopt;
    QString address = forms.Absolute(ScriptString(page, u"detailUrl"), pageAddress);
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

// The offer's main pictures, one entry per "original" piece (empty where the
// piece names none the readers can read); today's pages list them as
// "offerImgList" in their script data.
QStringList MainPictures(const CPageForms& forms, const QString& page, const QString& pageAddress)
{
    const QStringView marker = CountMarker(page, u"\"original\":\"") > 0
                                   ? QStringView(u"\"original\":\"")
                                   : QStringView(u"image:url(");
    QStringList found;
    QStringList pieces;
    if (SplitText(page, marker, pieces) > 0)
    {
        for (qsizetype n = 1; n < pieces.size(); ++n)
        {
            const qsizetype quote = pieces[n].indexOf(u'"');
            found.append(quote >= 0 ? pieces[n].left(quote) : QString());
        }
    }
    QStringList addresses = forms.Readable(found, pageAddress);
    if (forms.Today() && !HasAddress(addresses))
        addresses = forms.Readable(ScriptStringArray(page, u"offerImgList"), pageAddress);
    return addresses;
}

} // namespace

void ReadOfferPage(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task)
{
    const CPageForms& forms = run.Forms();
    ST_OFFERPAGE offer = OfferPageText(run, pages, task);
    QString& page = offer.strText;
    if (page.isEmpty())
    {
        task.eShortfall = ItemFailure::PageNotRead;
        return;
    }
    const QString pageAddress = run.Record(task).strUrl;
    task.strNamedBy = offer.strFinalAddress;
    const std::optional<QString> descriptionAddress = OfferDescriptionAddress(forms, page, pageAddress);
    const QStringList pictures = MainPictures(forms, page, pageAddress);
    // Today's offers may have no description, as long as they have pictures.
    if (!descriptionAddress && !(forms.Today() && HasAddress(pictures)))
    {
        TellUnreadPage(run, task, pageAddress, offer.strFinalAddress, page, OfferReadError());
        return;
    }

    // The options choose the stages for offers as they do for items: only
    // the description, or only the main pictures.
    const std::uint16_t flags = run.Rules().wFlags;
    // The main video belongs to the main pictures.
    if (run.Inputs().bMainVideos && (flags & SAVE_DESCONLY) == 0)
        task.strVideoFound = OfferVideoAddress(page);
    if ((flags & SAVE_DESCONLY) == 0 &&
        !AddNumberedPictures(run, task, pictures, QStringLiteral("主图_")))
        return;
    if ((flags & SAVE_MAINONLY) == 0 && descriptionAddress)
        ReadDescriptionPictures(run, pages, task, *descriptionAddress);
}
