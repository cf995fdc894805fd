// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Readers of the answers of the sites' data service (the JSON that the
// shops' own pages fetch): addresses and names out of them, nothing else.
// Every address comes back absolute (a scheme-less one takes "https:") and
// as the full picture; an answer that is not JSON, or lacks a part, gives
// nothing of that part.

// One item of a shop's item list.
struct ST_LISTEDITEM
{
    QString strId;
    QString strTitle;
    QString strUrl;    // the item page
    QString strPicUrl; // its picture, for the thumbnail view
    QString strPrice;
    qint64 nSales = 0;
};

// A page of a shop's item list: its items in the answer's order, and how
// many the shop has in all (-1 when the answer does not say, or says it in a
// form that cannot be read). A total written as a lower bound ("1万+") says
// only that the shop has at least that many.
struct ST_ITEMLISTPAGE
{
    QList<ST_LISTEDITEM> items;
    qint64 nTotal = -1;
    bool bTotalAtLeast = false;
    QString strShopName; // where the answer names the shop
};

// A Taobao or Tmall shop's item list (mtop.taobao.shop.simple.item.fetch,
// items in data.data; the first page of mtop.taobao.shop.simple.fetch, in
// data.itemInfoDTO.data, the shop's name in data.signInfoDTO.shopName or
// data.shopInfo.shopName).
ST_ITEMLISTPAGE ReadShopItemList(QByteArrayView json);

// A 1688 shop's offer list (the module service's data.content.offerList,
// the content an object or JSON text);
// nTotal is the shop's offer count where the answer gives it.
ST_ITEMLISTPAGE ReadOfferList(QByteArrayView json);

// A picture of an item: its address, and for the picture of a colour or
// size choice, the choice's name ("白色").
struct ST_ITEMPICTURE
{
    QString strAddress;
    QString strChoice;

    bool operator==(const ST_ITEMPICTURE&) const = default;
};

// An item's pictures (mtop.taobao.pcdetail.data.get): its main pictures
// (data.item.images), then, with bChoices, the pictures of its colour and
// size choices (data.skuBase.props[].values[].image), each once.
QList<ST_ITEMPICTURE> ReadItemPictures(QByteArrayView json, bool bChoices);

// An item's main video (mtop.taobao.pcdetail.data.get): the first of
// data.item.videos[].url, then of data.componentsVO.headImageVO.videos[].url,
// that MainVideoAddress takes; empty when the answer names none.
QString ReadItemVideo(QByteArrayView json);

// A description's pictures in the order the page shows them
// (mtop.taobao.detail.getdesc): version 7 lays out componentData blocks by
// data.components.layout (the pictures of an HTML fragment in model.text,
// a single picture in model.picUrl); version 6 gives the HTML in
// data.pcDescContent.
QStringList ReadDescriptionPictures(QByteArrayView json);

// The src of every <img> of an HTML fragment, in order.
QStringList HtmlPictureAddresses(QStringView html);
