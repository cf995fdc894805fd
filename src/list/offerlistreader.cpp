// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/offerlistreader.h"

#include "core/shownstoredtext.h"
#include "core/storedtexts.h"
#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "list/offerdatareader.h"
#include "list/pagereading.h"
#include "core/listrecord.h"
#include "net/urlsource.h"
#include "text/filename.h"
#include "text/markertext.h"
#include "text/pageforms.h"
#include "text/pagegate.h"
#include "text/scriptdata.h"
#include "text/shopids.h"

namespace
{

// A page of the listing, at the pace of the sites in today's mode.
ST_HTTPREQUEST OfferRequest(const CPageForms& forms, CVantrelCore& core)
{
    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate");
    PaceListingRequest(forms, core, request);
    return request;
}

// How the reading of a page went on after its company name.
enum class CompanyName
{
    Taken,   // the shop folder is the company name
    Missing, // today's pages may leave it out: the offers go to the save path
    Refused, // the user has been told that the page has none; the reading ends
    Gated,   // the shop answered with its login or verification page (told)
};

// What the user was told of a page without a company name.
QString NoCompanyName()
{
    return ShownStoredText(kStoredCompanyNameMessage);
}

// The company name of a page, as the shop folder. The older pages always
// name it, and a page without one is refused (after telling the user);
// today's offer pages may carry it in their script data or not at all.
CompanyName TakeCompanyName(const CPageForms& forms, CVantrelCore& core, const CUrlSource& source,
                            const QString& askedAddress, QString& page)
{
    QString name = TextBetween(u"_compname\">", u"</", 0, page);
    SkipPast(name, u"\">", true);
    if (name.isEmpty())
    {
        name = TextBetween(u"chinaname hidden\"", u"</", 0, page);
        SkipPast(name, u"\">", true);
    }
    if (name.isEmpty() && forms.Today())
        name = ScriptString(page, u"companyName");
    name = forms.NameText(name);
    if (name.isEmpty())
    {
        if (TellPageGate(forms, core, source.Outcome().strFinalAddress, page, askedAddress))
            return CompanyName::Gated;
        if (forms.Today())
            return CompanyName::Missing;
        core.Port().MessageBox(NoCompanyName());
        return CompanyName::Refused;
    }
    CleanFileName(name, true);
    core.m_strShopDir.Set(name);
    return CompanyName::Taken;
}

// The title of a single offer: the caption of the big picture, whose link
// comes first. Today's pages name it in their script data instead; any other
// title attribute of such a page names a link of the site, not the offer.
QString OfferTitle(const CPageForms& forms, QString& page)
{
    const bool bigPicture = SkipPast(page, u"class=\"box-img", true) >= 0;
    QString title;
    if (forms.Today() && !bigPicture)
        title = ScriptString(page, u"subject");
    if (title.isEmpty())
    {
        title = TextBetween(u"title=\"", u"\"", BETWEEN_CONSUME, page);
        title.remove(QStringLiteral("点击查看大图："));
    }
    return forms.NameText(title);
}

ST_LISTREAD ReadSingleOffer(const CPageForms& forms, CVantrelCore& core, const QString& address)
{
    ST_HTTPREQUEST request = OfferRequest(forms, core);
    request.strAddress = address;
    CUrlSource source;
    if (const auto ended = FetchListingPage(core, source, request, 1))
        return *ended;
    QString page = source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP));
    const CompanyName company = TakeCompanyName(forms, core, source, request.strAddress, page);
    if (company == CompanyName::Gated)
        return ListCut(PageGateMessage(DetectPageGate(source.Outcome().strFinalAddress, page)));
    if (company == CompanyName::Refused)
        return ListCut(NoCompanyName());
    ST_PERLISTRECORD record;
    record.strUrl = address;
    record.strTitle = OfferTitle(forms, page);
    record.nPicCount = -1;
    record.nAttr = 0;
    AddAndShowRecord(core, record);
    if (core.m_nListState == LIST_STOP)
        return {};
    // The download job reads the offer from this text instead of fetching it again.
    core.m_strItemInfo.Set(source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP)));
    return {};
}

// The thumbnail of a listed offer: its "load-src"; today's listings may
// name it in a lazy attribute or src instead.
QString ThumbnailOf(const CPageForms& forms, QString& part, const QString& pageAddress)
{
    QString picture = TextBetween(u"load-src=\"", u"\"", BETWEEN_CONSUME, part);
    if (!forms.Today())
        return picture;
    for (QStringView attribute : forms.PictureAttributes())
    {
        if (!picture.isEmpty())
            break;
        picture = TextBetween(attribute, u"\"", BETWEEN_CONSUME, part);
    }
    return forms.Absolute(picture, pageAddress);
}

} // namespace

ST_LISTREAD OfferListReader(CVantrelCore& core, const QString& address, const CPageForms& forms)
{
    core.m_strItemInfo.Set({});
    if (address.indexOf(u".com/offer") > 0)
        return ReadSingleOffer(forms, core, address);

    ST_HTTPREQUEST request = OfferRequest(forms, core);
    CUrlSource source;
    QStringList parts;
    bool morePages = true;
    for (int pageNumber = 1; morePages; ++pageNumber)
    {
        request.strAddress = QStringLiteral("%1&showType=window&pageNum=%2")
                                 .arg(address, QString::number(pageNumber));
        if (const auto ended = FetchListingPage(core, source, request, pageNumber))
            return *ended;
        QString page = source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP));
        if (page.isEmpty())
            return {};
        if (page.indexOf(u"class=\"next-disabled") > 0)
            morePages = false;
        if (pageNumber == 1)
        {
            const CompanyName company =
                TakeCompanyName(forms, core, source, request.strAddress, page);
            if (company == CompanyName::Gated)
                return ListCut(
                    PageGateMessage(DetectPageGate(source.Outcome().strFinalAddress, page)));
            if (company == CompanyName::Refused)
                return ListCut(NoCompanyName());
        }
        // Today a shop's page lists no offers itself: they come from the
        // shop's module service, which names the shop by its member id.
        const QString memberId = forms.Today() && pageNumber == 1 ? FindMemberId(page) : QString();
        SkipPast(page, u"class=\"filters\"", true);
        CutAt(page, u"common-tips-->");
        if (SplitText(page, u"class=\"image", parts) == 0)
        {
            if (memberId.isEmpty())
                return {};
            return OfferDataReader(core, forms, memberId, address);
        }
        for (qsizetype i = 1; i < parts.size(); ++i)
        {
            QString& part = parts[i];
            ST_PERLISTRECORD record;
            record.nAttr = 0;
            record.strUrl = forms.Absolute(TextBetween(u"href=\"", u"\"", BETWEEN_CONSUME, part),
                                           request.strAddress);
            record.strTitle =
                forms.NameText(TextBetween(u"title=\"", u"\"", BETWEEN_CONSUME, part));
            record.strPicUrl = ThumbnailOf(forms, part, request.strAddress);
            record.strFoundOn = source.Outcome().strFinalAddress;
            record.nPicCount = -1;
            AddAndShowRecord(core, record);
            if (core.m_nListState == LIST_STOP)
                return {};
        }
    }
    return {};
}
