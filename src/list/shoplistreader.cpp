// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/shoplistreader.h"

#include <QCoreApplication>

#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "list/pagereading.h"
#include "list/shopdatareader.h"
#include "core/listrecord.h"
#include "net/urlsource.h"
#include "text/decimal.h"
#include "text/filename.h"
#include "text/markertext.h"
#include "text/pagedump.h"
#include "text/pageforms.h"
#include "text/percentdecode.h"
#include "text/shopids.h"
#include "text/striptags.h"

namespace
{

// For a listing the reader could not make sense of; the page went to log.err.
QString ReadError()
{
    return QCoreApplication::translate("ShopListReader",
                                       "获取信息出错,请将程序目录下的log.err文件发给作者,以便修改");
}

// A page of the listing, at the pace of the sites in today's mode.
ST_HTTPREQUEST ListingRequest(const CPageForms& forms, CVantrelCore& core)
{
    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    PaceListingRequest(forms, core, request);
    return request;
}

// The seller's nickname as the page names it; empty where it names none.
QString SellerNick(const CPageForms& forms, QString& page)
{
    QString nick = TextBetween(u"nickName:", u",", 0, page);
    if (nick.isEmpty())
        nick = TextBetween(u"NickName\"", u",", 0, page);
    nick.remove(u'\'');
    return forms.NameText(PercentDecodeUtf8(nick.trimmed()));
}

// The shop's name as a shop page of today titles it ("九号店-淘宝网");
// empty where the title names none.
QString TitledShopName(const CPageForms& forms, QString page)
{
    const QString title = TextBetween(u"<title>", u"</title>", 0, page);
    for (QStringView site : {QStringView(u"-淘宝网"), QStringView(u"-tmall.com天猫")})
    {
        if (const qsizetype at = title.lastIndexOf(site); at > 0)
            return forms.NameText(title.left(at).trimmed());
    }
    return {};
}

// The shop folder a page names: the seller's nickname, else, on today's
// pages, the shop's name in the title; a time where it names neither.
QString ShopFolder(const CPageForms& forms, QString& page)
{
    QString folder = SellerNick(forms, page);
    if (folder.isEmpty() && forms.Today())
        folder = TitledShopName(forms, page);
    CleanFileName(folder, true);
    return folder;
}

ST_LISTREAD ReadSingleItem(const CPageForms& forms, const QString& address, CVantrelCore& core)
{
    ST_HTTPREQUEST request = ListingRequest(forms, core);
    request.strAddress = address;
    CUrlSource source;
    if (const auto ended = FetchListingPage(core, source, request, 1))
        return *ended;
    QString page = source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP));
    if (const auto gate = TellListingPageGate(forms, core, source.Outcome().strFinalAddress, page,
                                              request.strAddress))
        return *gate;
    ST_PERLISTRECORD record;
    record.strUrl = address;
    record.strTitle = forms.NameText(TextBetween(u"<title>", u"</title>", BETWEEN_CONSUME, page));
    // The page title ends with the site's name after the last "-".
    if (const qsizetype dash = record.strTitle.lastIndexOf(u'-'); dash > 0)
        record.strTitle.truncate(dash);
    record.nPicCount = -1;
    record.nAttr = 0;
    core.m_strShopDir.Set(ShopFolder(forms, page));
    AddAndShowRecord(core, record);
    return {};
}

} // namespace

ST_LISTREAD ShopListReader(const QString& address, CVantrelCore& core, const CPageForms& forms)
{
    if (address.indexOf(u"item.") > 0)
        return ReadSingleItem(forms, address, core);

    ST_HTTPREQUEST request = ListingRequest(forms, core);
    CUrlSource source;
    QString itemMarker = QStringLiteral("<dl class=\"item");
    QStringList parts;
    bool morePages = true;
    for (int pageNumber = 1; morePages; ++pageNumber)
    {
        request.strAddress =
            QStringLiteral("%1&viewType=grid&pageNum=%2").arg(address, QString::number(pageNumber));
        if (const auto ended = FetchListingPage(core, source, request, pageNumber))
            return *ended;
        QString page = source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP));
        if (page.isEmpty())
            return {};
        if (pageNumber == 1)
        {
            core.m_strShopDir.Set(ShopFolder(forms, page));
            core.m_strSubDir.Set(StripTags(TextBetween(u"<ol>", u"</ol>", 0, page)));
        }
        if (page.indexOf(u"没有下一页") > 10 || page.indexOf(u"disable\">下一页") > 10 ||
            !page.contains(u">下一页</a>"))
            morePages = false;
        if (page.indexOf(u"很抱歉，搜索到“<em>0</em>”个宝贝") > 0)
            return {};

        // The items stand between the sort bar and the page-jump form.
        SkipPast(page, u"排序：", true);
        const qsizetype form = page.indexOf(u"<button type=\"submit\">确定");
        if (form > 0)
            page.truncate(form);
        if (SplitText(page, itemMarker, parts) == 0)
        {
            itemMarker = QStringLiteral("<div class=\"item\">");
            if (SplitText(page, itemMarker, parts) == 0)
            {
                if (forms.Today())
                {
                    const QString whole = source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP));
                    const QString answered = source.Outcome().strFinalAddress;
                    if (const auto gate =
                            TellListingPageGate(forms, core, answered, whole, request.strAddress))
                        return *gate;
                    // Today a shop's page lists nothing itself: its items
                    // come from the shop's data calls, which name the shop
                    // by the numbers its page carries.
                    if (const ST_SHOPIDS ids = FindShopIds(whole, answered);
                        pageNumber == 1 && ids.IsComplete())
                    {
                        // Where the page names no seller, the shop's name
                        // its data calls give names its folder, else the
                        // page's title: the same folder at every run.
                        QString named = whole;
                        if (SellerNick(forms, named).isEmpty())
                            core.m_strShopDir.Set({});
                        const ST_LISTREAD read = ShopDataReader(core, forms, ids, address);
                        if (core.m_strShopDir.Get().isEmpty())
                            core.m_strShopDir.Set(ShopFolder(forms, named));
                        return read;
                    }
                }
                DumpPageToLog(core.m_strAppDir + QStringLiteral("taobao.tmp"), page);
                return {};
            }
        }

        for (qsizetype i = 1; i < parts.size(); ++i)
        {
            QString& part = parts[i];
            ST_PERLISTRECORD record;
            record.strUrl = forms.Absolute(TextBetween(u"href=\"", u"\"", BETWEEN_CONSUME, part),
                                           request.strAddress);
            if (record.strUrl.isEmpty())
                continue;
            if (!forms.IsReadable(record.strUrl))
            {
                DumpPageToLog(core.LogFile(),
                              source.GetBodyText(PageTextOptions(forms, TEXT_GUNZIP)));
                core.Port().MessageBox(ReadError());
                return {};
            }
            for (QStringView attribute : forms.PictureAttributes())
            {
                record.strPicUrl = TextBetween(attribute, u"\"", BETWEEN_CONSUME, part);
                if (!record.strPicUrl.isEmpty())
                    break;
            }
            record.strPicUrl = forms.Absolute(record.strPicUrl, request.strAddress);
            record.strFoundOn = source.Outcome().strFinalAddress;
            SkipPast(part, u"<a", true);
            SkipPast(part, u"class=\"item-name\"", true);
            record.strTitle = forms.NameText(TextBetween(u">", u"</a>", BETWEEN_CONSUME, part));
            if (record.strTitle.isEmpty())
                continue;
            const QString sales = part.indexOf(u"sale-num\">") > 0
                                      ? TextBetween(u"sale-num\">", u"</", BETWEEN_CONSUME, part)
                                      : TextBetween(u"<em>", u"</em>", BETWEEN_CONSUME, part);
            record.nSales = static_cast<std::int32_t>(ParseUnsigned(sales));
            record.nAttr = 0;
            record.nPicCount = -1;
            AddAndShowRecord(core, record);
            if (core.m_nListState == LIST_STOP)
                return {};
        }
    }
    return {};
}
