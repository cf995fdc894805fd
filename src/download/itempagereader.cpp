// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itempagereader.h"

#include <algorithm>
#include <charconv>

#include <QCoreApplication>
#include <QStringList>

#include "download/descriptionreader.h"
#include "download/downrun.h"
#include "download/itemdatareader.h"
#include "download/itempagefetch.h"
#include "download/itemtask.h"
#include "download/picturenaming.h"
#include "download/unreadpage.h"
#include "list/pagereading.h"
#include "net/urlsource.h"
#include "text/markertext.h"
#include "text/pageforms.h"
#include "text/scriptdata.h"

namespace
{

// The description lives on the description host; item pages name it with
// its scheme, plain or inside a script call. Today's pages may leave the
// scheme out.
constexpr QStringView kDescriptionMarker = u"http://dsc";
constexpr QStringView kDescriptionScript = u"Script('http://dsc";
constexpr QStringView kTodayDescriptionMarker = u"//dsc";
// Items sold as packages have their pictures on the package page.
constexpr QStringView kPackageMarker = u"\"http://taocan.taobao.com/item.htm";
constexpr QStringView kTodayPackageMarker = u"//taocan.taobao.com/item.htm";
constexpr QStringView kItemHost = u"//item.taobao.com";
constexpr QStringView kPackageHost = u"//taocan.taobao.com";

// For a page the reader could not make sense of; the page went to log.err.
QString ItemReadError()
{
    return QCoreApplication::translate(
        "ItemPageReader", "获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");
}

constexpr int kPageText = TEXT_GUNZIP | TEXT_KEEPNUL;
constexpr int kPageTextUtf8 = TEXT_GUNZIP | TEXT_UTF8 | TEXT_KEEPNUL;

// Today's pages write the description's address in quotes or apostrophes,
// with or without a scheme.
QString TodayDescriptionAddress(const CPageForms& forms, QStringView page,
                                const QString& pageAddress)
{
    const qsizetype marker = page.indexOf(kTodayDescriptionMarker);
    qsizetype begin = marker;
    for (QStringView scheme : {QStringView(u"https:"), QStringView(u"http:")})
    {
        if (page.first(marker).endsWith(scheme))
        {
            begin = marker - scheme.size();
            break;
        }
    }
    qsizetype end = marker;
    while (end < page.size() && page[end] != u'"' && page[end] != u'\'' && !page[end].isSpace())
        ++end;
    return forms.Absolute(page.sliced(begin, end - begin).toString(), pageAddress);
}

QString DescriptionAddress(const CPageForms& forms, QString page, const QString& pageAddress)
{
    if (forms.Today())
        return TodayDescriptionAddress(forms, page, pageAddress);
    if (page.indexOf(kDescriptionScript) > 0)
        return kDescriptionMarker.toString() + TextBetween(kDescriptionScript, u"'", 0, page);
    QString address =
        kDescriptionMarker.toString() + TextBetween(kDescriptionMarker, u"\"", 0, page);
    if (address.indexOf(u'\'') > 0)
        CutAt(address, u"'");
    return address;
}

QString PriceText(QString& page)
{
    const std::pair<QStringView, QStringView> markers[] = {
        {u"defaultItemPrice':'", u"'"},
        {u"price:", u","},
        {u"defaultItemPrice\":\"", u"\""},
        {u"\"tb-rmb-num\">", u"<"},
    };
    for (const auto& [start, end] : markers)
    {
        if (QString price = TextBetween(start, end, 0, page); !price.isEmpty())
            return price;
    }
    return {};
}

// The price as a decimal number, read from its start up to the first
// character that cannot belong to one; 0 when it starts with none. The
// decimal point is "." whatever the user's locale.
double LeadingNumber(const QString& text)
{
    QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    double value = 0;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

QString PricePrefix(const ST_DOWNINPUTS& inputs, const QString& price)
{
    if (!inputs.bPriceInName || price.isEmpty())
        return {};
    if (inputs.nPriceAdjust == 0)
        return QStringLiteral("价格%1元_").arg(price);
    const double adjusted = LeadingNumber(price) + inputs.nPriceAdjust;
    return QStringLiteral("价格%1元_").arg(adjusted, 0, 'f', 2);
}

// The address a thumbnail piece of the older forms names: its lazyload
// address, else its text up to the first quote.
QString PieceAddress(const QString& piece)
{
    if (piece.indexOf(u"lazyload=\"") > 0)
    {
        QString text = piece;
        return TextBetween(u"lazyload=\"", u"\"", 0, text);
    }
    const qsizetype quote = piece.indexOf(u'"');
    return quote >= 0 ? piece.left(quote) : QString();
}

// The address an "<img" tag of today's thumbnails names: the first lazy
// attribute, else src, within the tag.
QString TagAddress(const CPageForms& forms, QStringView piece)
{
    const qsizetype close = piece.indexOf(u'>');
    const QStringView tag = close < 0 ? piece : piece.first(close);
    for (QStringView attribute : forms.PictureAttributes())
    {
        const qsizetype at = tag.indexOf(attribute);
        if (at < 0)
            continue;
        const qsizetype begin = at + attribute.size();
        const qsizetype end = tag.indexOf(u'"', begin);
        return end < 0 ? QString() : tag.sliced(begin, end - begin).toString();
    }
    return {};
}

// The main pictures of the thumbnail block, one entry per piece (empty where
// the piece names none the readers can read), each cut to its full picture.
// The older forms split the block at "src=\"" (or "image:url("); today's
// split it at each "<img", whose lazy attribute and src name one picture.
QStringList ThumbnailPictures(const CPageForms& forms, const QString& block,
                              const QString& pageAddress)
{
    const bool tags = forms.Today() && block.contains(u"<img");
    const QStringView marker = tags                                ? QStringView(u"<img")
                               : CountMarker(block, u"src=\"") > 0 ? QStringView(u"src=\"")
                                                                   : QStringView(u"image:url(");
    QStringList pieces;
    if (SplitText(block, marker, pieces) == 0)
        return {};
    QStringList found;
    for (qsizetype n = 1; n < pieces.size(); ++n)
        found.append(
            forms.FullPicture(tags ? TagAddress(forms, pieces[n]) : PieceAddress(pieces[n])));
    return forms.Readable(found, pageAddress);
}

// Today's pages without thumbnails carry their pictures in script data: the
// item's "auctionImages", or the "images" of the application context.
QStringList ScriptPictures(const CPageForms& forms, const QString& page, const QString& pageAddress)
{
    QStringList found = ScriptStringArray(page, u"auctionImages");
    // The context's data stands in the script that names it, before or
    // after the name.
    if (const qsizetype context = page.indexOf(u"__ICE_APP_CONTEXT__");
        found.isEmpty() && context >= 0)
        found = ScriptStringArray(page, u"images", page.lastIndexOf(u"<script", context));
    return forms.Readable(found, pageAddress);
}

// Adds the main pictures, numbered by their position; false when the reader
// must stop.
bool AddMainPictures(CDownRun& run, ST_ITEMTASK& task, const QStringList& addresses,
                     const QString& prefix)
{
    return AddNumberedPictures(run, task, addresses, prefix + QStringLiteral("主图_"));
}

// The request that fetches an item's page.
ST_HTTPREQUEST ItemPageRequest(const QString& address)
{
    ST_HTTPREQUEST request(address, QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    return request;
}

} // namespace

void ReadItemPage(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task)
{
    const CPageForms& forms = run.Forms();
    // Today an item's page shows what its data calls bring; the page itself
    // is read only where they bring nothing.
    if (forms.Today() && ReadItemData(run, pages, task) != ItemDataResult::Nothing)
        return;
    const ST_PERLISTRECORD& record = run.Record(task);
    ST_HTTPREQUEST request = ItemPageRequest(record.strUrl);
    request.strNamedBy = record.strFoundOn;
    CUrlSource source;
    task.eShortfall = ItemFailure::PageNotRead;
    if (!pages.FetchPage(request, source))
        return;
    QString page = source.GetBodyText(PageTextOptions(forms, kPageText));
    if (page.isEmpty())
        return;

    if (page.indexOf(forms.Today() ? kTodayPackageMarker : kPackageMarker) > 0)
    {
        request.strAddress.replace(kItemHost.toString(), kPackageHost.toString());
        if (!pages.FetchPage(request, source))
            return;
        page = source.GetBodyText(PageTextOptions(forms, kPageText));
        if (page.isEmpty())
            return;
    }
    task.eShortfall = ItemFailure::None;

    // Today's pages may have no description, as long as they have pictures.
    const QStringView marker = forms.Today() ? kTodayDescriptionMarker : kDescriptionMarker;
    bool described = true;
    if (page.indexOf(marker) < 0)
    {
        page = source.GetBodyText(kPageTextUtf8);
        described = page.indexOf(marker) > 0;
    }
    const QString descriptionAddress =
        described ? DescriptionAddress(forms, page, request.strAddress) : QString();
    task.strNamedBy = source.Outcome().strFinalAddress;

    page = source.GetBodyText(PageTextOptions(forms, kPageText));
    QString block = page;
    SkipPast(block, u"id=\"J_UlThumb\"", true);
    if (CutAt(block, u"</ul>") < 0)
        block.clear();
    QStringList pictures = ThumbnailPictures(forms, block, request.strAddress);
    if (forms.Today() && !HasAddress(pictures))
        pictures = ScriptPictures(forms, page, request.strAddress);

    if (!described && (!forms.Today() || !HasAddress(pictures)))
    {
        TellUnreadPage(run, task, request.strAddress, source.Outcome().strFinalAddress,
                       source.GetBodyText(kPageTextUtf8), ItemReadError());
        return;
    }

    const QString price = PriceText(page);
    task.strPrice = price;
    const QString prefix = PricePrefix(run.Inputs(), price);
    task.strPricePrefix = prefix;

    const std::uint16_t flags = run.Rules().wFlags;
    if ((flags & SAVE_DESCONLY) == 0 && !AddMainPictures(run, task, pictures, prefix))
        return;
    if ((flags & SAVE_MAINONLY) == 0 && described)
        ReadDescriptionPictures(run, pages, task, descriptionAddress);
}
