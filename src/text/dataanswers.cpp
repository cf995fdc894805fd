// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/dataanswers.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include "text/pageforms.h"
#include "text/videoaddress.h"

namespace
{

const CPageForms kToday(true);

QJsonObject DataOf(QByteArrayView json)
{
    return QJsonDocument::fromJson(json.toByteArray()).object().value(u"data").toObject();
}

// The value at a path of keys below object.
QJsonValue At(const QJsonObject& object, std::initializer_list<QStringView> path)
{
    QJsonValue value = object;
    for (QStringView key : path)
        value = value.toObject().value(key);
    return value;
}

// A value that the answers write as a number or as a text.
QString TextOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

// A count as the answers write it: a number, or a text such as "60",
// "1000+", "1.2万+" or "9.9亿+", where "+" makes it a lower bound. -1 for a
// text that is no such count.
struct ST_COUNT
{
    qint64 nValue = -1;
    bool bAtLeast = false;
};

ST_COUNT CountOf(const QJsonValue& value)
{
    if (value.isDouble())
        return {std::max<qint64>(value.toInteger(), 0), false};
    static const QRegularExpression written(
        QStringLiteral(R"(^\s*([0-9]+(?:\.[0-9]+)?)\s*(万|亿)?\s*(\+)?\s*$)"));
    const QRegularExpressionMatch match = written.match(value.toString());
    if (!match.hasMatch())
        return {};
    // Far beyond any shop's count; a longer number is read as this much.
    constexpr double kMostCount = 1e15;
    double number = match.captured(1).toDouble();
    if (match.captured(2) == u"万")
        number *= 1e4;
    else if (match.captured(2) == u"亿")
        number *= 1e8;
    return {std::llround(std::min(number, kMostCount)), !match.captured(3).isEmpty()};
}

// A sales count; 0 where the answer gives none.
qint64 SalesOf(const QJsonValue& value)
{
    return std::max<qint64>(CountOf(value).nValue, 0);
}

// The shop's total, where the answer gives one.
void TakeTotal(ST_ITEMLISTPAGE& page, const QJsonValue& total)
{
    const ST_COUNT count = CountOf(total);
    page.nTotal = count.nValue;
    page.bTotalAtLeast = count.nValue >= 0 && count.bAtLeast;
}

// An address of an answer as the pictures are fetched: absolute, and the
// full picture rather than a size of it.
QString PictureAddress(const QString& found)
{
    if (found.isEmpty())
        return {};
    return kToday.FullPicture(kToday.Absolute(found.trimmed(), QString()));
}

void AppendOnce(QList<ST_ITEMPICTURE>& pictures, QSet<QString>& seen, const QString& address,
                const QString& choice = {})
{
    if (!address.isEmpty() && !seen.contains(address))
    {
        seen.insert(address);
        pictures.append({address, choice});
    }
}

ST_LISTEDITEM ShopItem(const QJsonObject& item)
{
    ST_LISTEDITEM listed;
    listed.strId = TextOf(item.value(u"itemId"));
    listed.strTitle = item.value(u"title").toString();
    listed.strUrl = kToday.Absolute(item.value(u"itemUrl").toString(), QString());
    if (listed.strUrl.isEmpty() && !listed.strId.isEmpty())
        listed.strUrl = QStringLiteral("https://item.taobao.com/item.htm?id=") + listed.strId;
    listed.strPicUrl = PictureAddress(item.value(u"image").toString());
    listed.strPrice = TextOf(item.value(u"discountPrice"));
    if (listed.strPrice.isEmpty())
        listed.strPrice = TextOf(item.value(u"price"));
    listed.nSales = SalesOf(item.value(u"vagueSold365"));
    if (listed.nSales == 0)
        listed.nSales = SalesOf(item.value(u"sold"));
    return listed;
}

// An offer's picture: the answers name a path below the picture host.
QString OfferPicture(const QString& uri)
{
    if (uri.isEmpty() || uri.startsWith(u"//") || uri.contains(u"://"))
        return PictureAddress(uri);
    return QStringLiteral("https://cbu01.alicdn.com/") + uri;
}

ST_LISTEDITEM Offer(const QJsonObject& offer)
{
    ST_LISTEDITEM listed;
    listed.strId = TextOf(offer.value(u"id"));
    listed.strTitle = offer.value(u"subject").toString();
    if (!listed.strId.isEmpty())
        listed.strUrl = QStringLiteral("https://detail.1688.com/offer/%1.html").arg(listed.strId);
    const QJsonArray images = offer.value(u"offerImages").toArray();
    if (!images.isEmpty())
        listed.strPicUrl = OfferPicture(images.first().toObject().value(u"imageURI").toString());
    listed.nSales = SalesOf(offer.value(u"saleQuantity"));
    return listed;
}

} // namespace

ST_ITEMLISTPAGE ReadShopItemList(QByteArrayView json)
{
    const QJsonObject data = DataOf(json);
    ST_ITEMLISTPAGE page;
    QJsonArray items = data.value(u"data").toArray();
    QJsonValue total = data.value(u"totalCnt");
    if (items.isEmpty())
    {
        const QJsonObject first = data.value(u"itemInfoDTO").toObject();
        items = first.value(u"data").toArray();
        total = first.value(u"totalCnt");
    }
    for (const QStringView holder : {u"signInfoDTO", u"shopInfo"})
    {
        page.strShopName = At(data, {holder, u"shopName"}).toString().trimmed();
        if (!page.strShopName.isEmpty())
            break;
    }
    for (const QJsonValue& item : items)
    {
        ST_LISTEDITEM listed = ShopItem(item.toObject());
        if (!listed.strUrl.isEmpty())
            page.items.append(std::move(listed));
    }
    if (!total.isUndefined() && !total.isNull())
        TakeTotal(page, total);
    return page;
}

ST_ITEMLISTPAGE ReadOfferList(QByteArrayView json)
{
    // The module service may give its content as JSON text of its own.
    const QJsonValue given = DataOf(json).value(u"content");
    const QJsonObject content = given.isString()
                                    ? QJsonDocument::fromJson(given.toString().toUtf8()).object()
                                    : given.toObject();
    ST_ITEMLISTPAGE page;
    for (const QJsonValue& offer : content.value(u"offerList").toArray())
    {
        ST_LISTEDITEM listed = Offer(offer.toObject());
        if (!listed.strUrl.isEmpty())
            page.items.append(std::move(listed));
    }
    for (const QStringView key : {u"totalCount", u"offerCount", u"total"})
    {
        if (const QJsonValue total = content.value(key); total.isDouble() || total.isString())
        {
            TakeTotal(page, total);
            break;
        }
    }
    return page;
}

QList<ST_ITEMPICTURE> ReadItemPictures(QByteArrayView json, bool bChoices)
{
    const QJsonObject data = DataOf(json);
    QList<ST_ITEMPICTURE> pictures;
    QSet<QString> seen;
    for (const QJsonValue& image : At(data, {u"item", u"images"}).toArray())
        AppendOnce(pictures, seen, PictureAddress(image.toString()));
    if (!bChoices)
        return pictures;
    for (const QJsonValue& prop : At(data, {u"skuBase", u"props"}).toArray())
    {
        for (const QJsonValue& value : prop.toObject().value(u"values").toArray())
        {
            const QJsonObject choice = value.toObject();
            AppendOnce(pictures, seen, PictureAddress(choice.value(u"image").toString()),
                       choice.value(u"name").toString());
        }
    }
    return pictures;
}

QString ReadItemVideo(QByteArrayView json)
{
    const QJsonObject data = DataOf(json);
    const QJsonValue holders[] = {At(data, {u"item", u"videos"}),
                                  At(data, {u"componentsVO", u"headImageVO", u"videos"})};
    for (const QJsonValue& videos : holders)
    {
        for (const QJsonValue& video : videos.toArray())
        {
            const QString address = MainVideoAddress(video.toObject().value(u"url").toString());
            if (!address.isEmpty())
                return address;
        }
    }
    return {};
}

QStringList ReadDescriptionPictures(QByteArrayView json)
{
    const QJsonObject data = DataOf(json);
    QStringList pictures;
    if (const QJsonValue html = data.value(u"pcDescContent"); html.isString())
    {
        for (const QString& address : HtmlPictureAddresses(html.toString()))
            pictures.append(PictureAddress(address));
        return pictures;
    }
    const QJsonObject components = data.value(u"components").toObject();
    const QJsonObject blocks = components.value(u"componentData").toObject();
    for (const QJsonValue& entry : components.value(u"layout").toArray())
    {
        const QJsonObject model = blocks.value(entry.toObject().value(u"ID").toString())
                                      .toObject()
                                      .value(u"model")
                                      .toObject();
        if (const QString single = model.value(u"picUrl").toString(); !single.isEmpty())
            pictures.append(PictureAddress(single));
        for (const QString& address : HtmlPictureAddresses(model.value(u"text").toString()))
            pictures.append(PictureAddress(address));
    }
    return pictures;
}

QStringList HtmlPictureAddresses(QStringView html)
{
    QStringList addresses;
    for (qsizetype at = html.indexOf(u"<img", 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(u"<img", at + 4, Qt::CaseInsensitive))
    {
        qsizetype end = html.indexOf(u'>', at);
        if (end < 0)
            end = html.size();
        const QStringView tag = html.sliced(at, end - at);
        for (qsizetype src = tag.indexOf(u"src=", 0, Qt::CaseInsensitive); src >= 0;
             src = tag.indexOf(u"src=", src + 4, Qt::CaseInsensitive))
        {
            // "data-src" and the like are other attributes.
            const QChar before = src > 0 ? tag[src - 1] : QChar(u' ');
            if (!before.isSpace() || src + 5 > tag.size())
                continue;
            const QChar quote = tag[src + 4];
            if (quote != u'"' && quote != u'\'')
                continue;
            const qsizetype close = tag.indexOf(quote, src + 5);
            if (close > src + 5)
                addresses.append(tag.sliced(src + 5, close - src - 5).toString());
            break;
        }
    }
    return addresses;
}
