#include "list/offerlistreader.h"

#include "core/storedtexts.h"
#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "core/listrecord.h"
#include "net/urlsource.h"
#include "text/ciphertext.h"
#include "text/filename.h"
#include "text/markertext.h"

namespace
{

ST_HTTPREQUEST OfferRequest()
{
    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate");
    return request;
}

// The company name of a page, as the shop folder; false (after telling the
// user) when the page has none.
bool TakeCompanyName(CVantrelCore& core, QString& page)
{
    QString name = TextBetween(u"_compname\">", u"</", 0, page);
    SkipPast(name, u"\">", true);
    if (name.isEmpty())
    {
        name = TextBetween(u"chinaname hidden\"", u"</", 0, page);
        SkipPast(name, u"\">", true);
    }
    if (name.isEmpty())
    {
        core.Port().MessageBox(CipherText(kStoredCompanyNameMessage, CIPHER_DECIPHER));
        return false;
    }
    CleanFileName(name, true);
    core.m_strShopDir.Set(name);
    return true;
}

void ReadSingleOffer(CVantrelCore& core, const QString& address)
{
    ST_HTTPREQUEST request = OfferRequest();
    request.strAddress = address;
    CUrlSource source;
    if (!source.Fetch(request, 0))
        return;
    QString page = source.GetBodyText(TEXT_GUNZIP);
    if (!TakeCompanyName(core, page))
        return;
    ST_PERLISTRECORD record;
    record.strUrl = address;
    SkipPast(page, u"class=\"box-img", true);
    record.strTitle = TextBetween(u"title=\"", u"\"", BETWEEN_CONSUME, page);
    record.strTitle.remove(QStringLiteral("点击查看大图："));
    record.nPicCount = -1;
    record.nAttr = 0;
    AddAndShowRecord(core, record);
    if (core.m_nListState == LIST_STOP)
        return;
    // The download job reads the offer from this text instead of fetching it again.
    core.m_strItemInfo.Set(source.GetBodyText(TEXT_GUNZIP));
}

} // namespace

void OfferListReader(CVantrelCore& core, const QString& address)
{
    core.m_strItemInfo.Set({});
    if (address.indexOf(u".com/offer") > 0)
    {
        ReadSingleOffer(core, address);
        return;
    }

    ST_HTTPREQUEST request = OfferRequest();
    CUrlSource source;
    QStringList parts;
    bool morePages = true;
    for (int pageNumber = 1; morePages; ++pageNumber)
    {
        request.strAddress = QStringLiteral("%1&showType=window&pageNum=%2")
                                 .arg(address, QString::number(pageNumber));
        if (!source.Fetch(request, 0))
            return;
        QString page = source.GetBodyText(TEXT_GUNZIP);
        if (page.isEmpty())
            return;
        if (page.indexOf(u"class=\"next-disabled") > 0)
            morePages = false;
        if (pageNumber == 1 && !TakeCompanyName(core, page))
            return;
        SkipPast(page, u"class=\"filters\"", true);
        CutAt(page, u"common-tips-->");
        if (SplitText(page, u"class=\"image", parts) == 0)
            return;
        for (qsizetype i = 1; i < parts.size(); ++i)
        {
            QString& part = parts[i];
            ST_PERLISTRECORD record;
            record.nAttr = 0;
            record.strUrl = TextBetween(u"href=\"", u"\"", BETWEEN_CONSUME, part);
            record.strTitle = TextBetween(u"title=\"", u"\"", BETWEEN_CONSUME, part);
            record.strPicUrl = TextBetween(u"load-src=\"", u"\"", BETWEEN_CONSUME, part);
            record.nPicCount = -1;
            AddAndShowRecord(core, record);
            if (core.m_nListState == LIST_STOP)
                return;
        }
    }
}
