#include "download/itempagereader.h"

#include <algorithm>
#include <charconv>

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

// The description lives on the description host; item pages name it with
// its scheme, plain or inside a script call.
constexpr QStringView kDescriptionMarker = u"http://dsc";
constexpr QStringView kDescriptionScript = u"Script('http://dsc";
// Items sold as packages have their pictures on the package page.
constexpr QStringView kPackageMarker = u"\"http://taocan.taobao.com/item.htm";
constexpr QStringView kItemHost = u"//item.taobao.com";
constexpr QStringView kPackageHost = u"//taocan.taobao.com";

const QString kReadError =
    QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");

constexpr int kPageText = TEXT_GUNZIP | TEXT_KEEPNUL;
constexpr int kPageTextUtf8 = TEXT_GUNZIP | TEXT_UTF8 | TEXT_KEEPNUL;

bool Closed(const CVantrelCore& window)
{
    return window.m_nDownState == DOWN_ITEMCLOSED || window.m_nDownState == DOWN_STOP;
}

QString DescriptionAddress(QString page)
{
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

QString PricePrefix(CVantrelCore& window, const QString& price)
{
    std::lock_guard lock(window.m_settingsMutex);
    if (window.m_ext.bPriceInName == 0 || price.isEmpty())
        return {};
    if (window.m_ext.nPriceAdjust == 0)
        return QStringLiteral("价格%1元_").arg(price);
    const double adjusted = LeadingNumber(price) + window.m_ext.nPriceAdjust;
    return QStringLiteral("价格%1元_").arg(adjusted, 0, 'f', 2);
}

// Adds the main pictures of the thumbnail block; false when the reader must
// stop.
bool AddMainPictures(CVantrelCore& window, const ST_SAVESET& rules, const QString& block,
                     const QString& prefix, int item)
{
    const QStringView marker =
        CountMarker(block, u"src=\"") > 0 ? QStringView(u"src=\"") : QStringView(u"image:url(");
    QStringList pieces;
    if (SplitText(block, marker, pieces) == 0)
        return true;
    for (qsizetype n = 1; n < pieces.size(); ++n)
    {
        QString piece = pieces[n];
        QString address;
        if (piece.indexOf(u"lazyload=\"") > 0)
        {
            address = TextBetween(u"lazyload=\"", u"\"", 0, piece);
        }
        else
        {
            const qsizetype quote = piece.indexOf(u'"');
            address = quote >= 0 ? piece.left(quote) : QString();
        }
        // The thumbnail's size suffix goes; the rest names the full picture.
        address.truncate(std::max<qsizetype>(address.lastIndexOf(u'_'), 0));
        if (!address.contains(u"http://"))
            continue;
        AddPictureInfo(window, rules, address,
                       QStringLiteral("%1主图_%2").arg(prefix, QString::number(n)), QString(),
                       item);
        if (Closed(window))
            return false;
    }
    return true;
}

} // namespace

void ReadItemPage(CVantrelCore& window, const ST_SAVESET& rules, const CStopSignal* pCancel,
                  int item)
{
    ST_HTTPREQUEST request(QString(), QString(), 20000);
    request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
    request.strAddress = window.m_itemList.At(item).strUrl;
    request.pCancel = pCancel;
    CUrlSource source;
    if (!source.Fetch(request, 0))
        return;
    QString page = source.GetBodyText(kPageText);
    if (page.isEmpty())
        return;

    if (page.indexOf(kPackageMarker) > 0)
    {
        request.strAddress.replace(kItemHost.toString(), kPackageHost.toString());
        if (!source.Fetch(request, 0))
            return;
        page = source.GetBodyText(kPageText);
        if (page.isEmpty())
            return;
    }

    if (page.indexOf(kDescriptionMarker) < 0)
    {
        page = source.GetBodyText(kPageTextUtf8);
        if (page.indexOf(kDescriptionMarker) <= 0)
        {
            DumpPageToLog(window.m_strAppDir + QStringLiteral("log.err"), page);
            window.Port().MessageBox(kReadError);
            return;
        }
    }
    const QString descriptionAddress = DescriptionAddress(page);

    page = source.GetBodyText(kPageText);
    const QString price = PriceText(page);
    window.m_strItemInfo.Set(price);
    QString block = page;
    SkipPast(block, u"id=\"J_UlThumb\"", true);
    if (CutAt(block, u"</ul>") < 0)
        block.clear();
    const QString prefix = PricePrefix(window, price);
    window.m_strPricePrefix.Set(prefix);

    const std::uint16_t flags = rules.wFlags;
    if ((flags & SAVE_DESCONLY) == 0 && !AddMainPictures(window, rules, block, prefix, item))
        return;
    if ((flags & SAVE_MAINONLY) == 0)
        ReadDescriptionPictures(window, rules, pCancel, descriptionAddress, item);
}
