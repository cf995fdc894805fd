#include "list/shoplistreader.h"

#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "core/listrecord.h"
#include "net/urlsource.h"
#include "text/decimal.h"
#include "text/filename.h"
#include "text/markertext.h"
#include "text/pagedump.h"
#include "text/percentdecode.h"
#include "text/striptags.h"

namespace
{

const QString kReadError =
    QStringLiteral("获取信息出错,请将程序目录下的log.err文件发给作者,以便修改");

ST_HTTPREQUEST ListingRequest()
{
    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    return request;
}

// The seller's nickname, as the shop folder.
QString ShopFolder(QString& page)
{
    QString nick = TextBetween(u"nickName:", u",", 0, page);
    if (nick.isEmpty())
        nick = TextBetween(u"NickName\"", u",", 0, page);
    nick.remove(u'\'');
    QString folder = PercentDecodeUtf8(nick.trimmed());
    CleanFileName(folder, true);
    return folder;
}

void ReadSingleItem(const QString& address, CVantrelCore& core)
{
    ST_HTTPREQUEST request = ListingRequest();
    request.strAddress = address;
    CUrlSource source;
    if (!source.Fetch(request, 0))
        return;
    QString page = source.GetBodyText(TEXT_GUNZIP);
    ST_PERLISTRECORD record;
    record.strUrl = address;
    record.strTitle = TextBetween(u"<title>", u"</title>", BETWEEN_CONSUME, page);
    // The page title ends with the site's name after the last "-".
    if (const qsizetype dash = record.strTitle.lastIndexOf(u'-'); dash > 0)
        record.strTitle.truncate(dash);
    record.nPicCount = -1;
    record.nAttr = 0;
    core.m_strShopDir.Set(ShopFolder(page));
    AddAndShowRecord(core, record);
}

} // namespace

void ShopListReader(const QString& address, CVantrelCore& core)
{
    if (address.indexOf(u"item.") > 0)
    {
        ReadSingleItem(address, core);
        return;
    }

    ST_HTTPREQUEST request = ListingRequest();
    CUrlSource source;
    QString itemMarker = QStringLiteral("<dl class=\"item");
    QStringList parts;
    bool morePages = true;
    for (int pageNumber = 1; morePages; ++pageNumber)
    {
        request.strAddress =
            QStringLiteral("%1&viewType=grid&pageNum=%2").arg(address, QString::number(pageNumber));
        if (!source.Fetch(request, 0))
            return;
        QString page = source.GetBodyText(TEXT_GUNZIP);
        if (page.isEmpty())
            return;
        if (pageNumber == 1)
        {
            core.m_strShopDir.Set(ShopFolder(page));
            core.m_strSubDir.Set(StripTags(TextBetween(u"<ol>", u"</ol>", 0, page)));
        }
        if (page.indexOf(u"没有下一页") > 10 || page.indexOf(u"disable\">下一页") > 10 ||
            !page.contains(u">下一页</a>"))
            morePages = false;
        if (page.indexOf(u"很抱歉，搜索到“<em>0</em>”个宝贝") > 0)
            return;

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
                DumpPageToLog(core.m_strAppDir + QStringLiteral("taobao.tmp"), page);
                return;
            }
        }

        for (qsizetype i = 1; i < parts.size(); ++i)
        {
            QString& part = parts[i];
            ST_PERLISTRECORD record;
            record.strUrl = TextBetween(u"href=\"", u"\"", BETWEEN_CONSUME, part);
            if (record.strUrl.isEmpty())
                continue;
            if (!record.strUrl.contains(u"http://"))
            {
                DumpPageToLog(core.m_strAppDir + QStringLiteral("log.err"),
                              source.GetBodyText(TEXT_GUNZIP));
                core.Port().MessageBox(kReadError);
                return;
            }
            record.strPicUrl = TextBetween(u"lazyload=\"", u"\"", BETWEEN_CONSUME, part);
            if (record.strPicUrl.isEmpty())
                record.strPicUrl = TextBetween(u"src=\"", u"\"", BETWEEN_CONSUME, part);
            SkipPast(part, u"<a", true);
            SkipPast(part, u"class=\"item-name\"", true);
            record.strTitle = TextBetween(u">", u"</a>", BETWEEN_CONSUME, part);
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
                return;
        }
    }
}
