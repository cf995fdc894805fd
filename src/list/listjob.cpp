// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/listjob.h"

#include <QCoreApplication>

#include "core/controlids.h"
#include "core/shownstoredtext.h"
#include "core/storedtexts.h"
#include "core/vantrelcore.h"
#include "list/offerlistreader.h"
#include "list/shoplistreader.h"
#include "settings/extsettings.h"
#include "settings/softdata.h"
#include "text/filename.h"
#include "text/markertext.h"
#include "text/pageforms.h"

namespace
{

const QString k1688Marker = QStringLiteral("1688.com/");

// For a shop listing that yielded no item.
QString NothingFound()
{
    return QCoreApplication::translate(
        "ListJob",
        "没有获取到淘宝宝贝，如果是整店下载，需要在下载器的登录菜单里登录一个淘宝帐号后再获取");
}

// The status line at the job's end: how many items were listed, and whether
// the listing was read to its end; or why nothing was listed.
QString EndLine(const ST_LISTREAD& read, int count)
{
    if (read.bWhole)
        return QCoreApplication::translate("ListJob", "获取相册列表完成，共%1个").arg(count);
    if (count == 0)
        return QCoreApplication::translate("ListJob", "获取相册列表失败：%1").arg(read.strReason);
    return QCoreApplication::translate("ListJob", "相册列表不完整，共%1个；%2")
        .arg(count)
        .arg(read.strReason);
}

// Below the address message, for an address the older forms cannot read.
QString TodayPagesHint()
{
    return QCoreApplication::translate(
        "ListJob", "https网址需在<设置>菜单中勾选“读取新版页面”（命令行用 --today）后读取");
}

// Keeps the user's page and view parameters out of the way of the reader's own.
QString DisableOwnParameters(QString address, const QString& viewKey)
{
    if (!address.contains(u'?'))
        address += u'?';
    address.replace(QStringLiteral("pageNum="), QStringLiteral("Xaj1="));
    address.replace(viewKey, QStringLiteral("Xaj2="));
    return address;
}

// Where the authority part (user, host, port) that starts at from ends: at
// the first "/", "?" or "#", or at the end of the address.
qsizetype AuthorityEnd(const QString& address, qsizetype from)
{
    qsizetype end = address.size();
    for (QChar stop : {u'/', u'?', u'#'})
    {
        const qsizetype found = address.indexOf(stop, from);
        if (found >= 0 && found < end)
            end = found;
    }
    return end;
}

// The position of the "com" of the ".com" that ends the address's host, or -1
// when the host does not end so. The scheme is optional; a user name and a
// port around the host are passed over.
qsizetype HostComPosition(const QString& address)
{
    qsizetype begin = 0;
    const qsizetype scheme = address.indexOf(u"://");
    if (scheme >= 0 && scheme < AuthorityEnd(address, 0))
        begin = scheme + 3;
    QStringView host = QStringView(address).sliced(begin, AuthorityEnd(address, begin) - begin);
    const qsizetype user = host.lastIndexOf(u'@');
    begin += user + 1;
    host = host.sliced(user + 1);
    const qsizetype port = host.indexOf(u':');
    if (port >= 0)
        host.truncate(port);
    return host.endsWith(u".com") ? begin + host.size() - 3 : -1;
}

// A shop's listing at its own host: the address is cut before the "com" of
// the ".com" that ends the host, so that a shop name holding "com"
// (comfort.taobao.com) stays whole. A host that does not end in ".com" is cut
// before the first "com" of the address.
QString ShopHome(QString address, const QString& listingPath)
{
    const qsizetype com = HostComPosition(address);
    if (com >= 0)
        address.truncate(com);
    else
        CutAt(address, u"com");
    return address + listingPath;
}

bool FoundAfterStart(const QString& text, const QString& marker)
{
    return text.indexOf(marker) > 0;
}

// A folder name ending in the separator, or empty; cut to what the file
// system lets a name hold.
QString FolderName(QString name)
{
    CleanFileName(name, false);
    FitNameBytes(name, 0);
    if (!name.isEmpty() && !name.endsWith(u'/'))
        name += u'/';
    return name;
}

} // namespace

ST_LISTADDRESS RewriteListAddress(const QString& given)
{
    QString address = given;
    CutAt(address, u"#");
    if (FoundAfterStart(address, k1688Marker))
    {
        if (address.contains(u".com/offer"))
            return {ListSource::Offer, address};
        if (address.contains(u"/page/"))
            return {ListSource::Offer, DisableOwnParameters(address, QStringLiteral("showType="))};
        return {ListSource::Offer, ShopHome(address, QStringLiteral("com/page/offerlist.htm?"))};
    }
    for (const QString& marker :
         {QStringLiteral("search"), QStringLiteral("item."), QStringLiteral("/category-")})
    {
        if (FoundAfterStart(address, marker))
            return {ListSource::Taobao, DisableOwnParameters(address, QStringLiteral("viewType="))};
    }
    return {ListSource::Taobao, ShopHome(address, QStringLiteral("com/?search=y"))};
}

void ListJobBegin(CVantrelCore& core)
{
    IWindowPort& port = core.Port();
    core.m_nListState = JOB_RUNNING;
    port.EnableControl(IDC_SITE, false);
    port.EnableControl(IDC_DOWNLOAD, false);
    port.EnableControl(IDC_URL, false);
    port.EnableControl(IDC_PREVIEW, false);
    port.SetCheck(IDC_SELECTALL, false);
    port.SetControlText(IDC_GETLIST, QCoreApplication::translate("ListJob", "终止获取"));
    port.SetControlText(IDC_ALBUMBOX, QCoreApplication::translate("ListJob", "相册列表"));
    port.SetControlText(IDC_STATE1,
                        QCoreApplication::translate("ListJob", "正在获取相册列表，请稍等..."));
    port.SetControlText(IDC_STATE2, QString());
    port.ShowControl(IDC_NOTICE, false);
    for (int id : {IDC_RATING1, IDC_RATING2, IDC_RATING3, IDC_FIND, IDC_FILTER, IDC_EXPORT})
        port.EnableControl(id, false);
}

void ListJobEnd(CVantrelCore& core)
{
    IWindowPort& port = core.Port();
    core.m_nListState = JOB_IDLE;
    port.EnableControl(IDC_SITE, true);
    port.EnableControl(IDC_DOWNLOAD, core.m_itemList.Count() > 0);
    port.SetControlText(IDC_GETLIST, QCoreApplication::translate("ListJob", "获取相册"));
    port.EnableControl(IDC_URL, true);
    port.EnableControl(IDC_PREVIEW, true);
    for (int id : {IDC_RATING1, IDC_RATING2, IDC_RATING3, IDC_FIND, IDC_FILTER, IDC_EXPORT})
        port.EnableControl(id, true);
}

ListResult GetListFunc(CVantrelCore& core)
{
    IWindowPort& port = core.Port();
    {
        std::lock_guard lock(core.m_settingsMutex);
        ReadExtSettings(core.m_ext, core.m_strAppDir);
    }
    core.m_nSite = kSiteTaobao;
    core.m_bListCut = false;
    core.m_strShopDir.Set({});
    core.m_strSubDir.Set({});

    const CPageForms forms(core.m_bTodayPages);
    const QString address = forms.Absolute(port.ControlText(IDC_URL).trimmed(), QString());
    if (address.isEmpty())
    {
        port.MessageBox(ShownStoredText(kStoredAddressMessage));
        core.m_nListState = JOB_IDLE;
        return LIST_DONE;
    }
    ListJobBegin(core);

    bool autoStart = false;
    ST_LISTREAD read;
    // The second status line keeps only what the user still needs once the
    // job has ended: the hint below or the page of a check.
    QString detail;
    if (!forms.IsReadable(address))
    {
        read = ListCut(ShownStoredText(kStoredAddressMessage));
        port.MessageBox(read.strReason);
        if (address.startsWith(u"https://"))
            detail = TodayPagesHint();
    }
    else
    {
        if (port.IsControlVisible(IDC_LISTTYPE))
            core.m_nListType = port.CurrentSelection(IDC_LISTTYPE);
        const ST_LISTADDRESS listing = RewriteListAddress(address);
        if (listing.source == ListSource::Offer)
        {
            read = OfferListReader(core, listing.strAddress, forms);
            core.m_nListType = 2;
        }
        else
        {
            // A listing cut short has been told already.
            read = ShopListReader(listing.strAddress, core, forms);
            if (read.bWhole && core.m_itemList.Count() == 0)
                port.MessageBox(NothingFound());
        }
        autoStart = core.m_itemList.Count() == 1;
        if (const QString check = core.m_strCheckAddress.Get();
            !check.isEmpty() && port.ControlText(IDC_STATE2) == check)
            detail = check;
    }

    core.m_strShopDir.Set(FolderName(core.m_strShopDir.Get()));
    core.m_strSubDir.Set(FolderName(core.m_strSubDir.Get()));
    port.AutoSizeGridRows();
    const int count = core.m_itemList.Count();
    port.SetControlText(IDC_ALBUMBOX,
                        QCoreApplication::translate("ListJob", "相册列表(共%1个)").arg(count));
    core.m_bListCut = !read.bWhole && count > 0;
    port.SetControlText(IDC_STATE2, detail);
    port.SetControlText(IDC_STATE1, EndLine(read, count));
    ListJobEnd(core);

    if (count == 0)
        return LIST_DONE;
    const QString remembered = port.ControlText(IDC_URL).trimmed();
    bool pushed = false;
    {
        std::lock_guard lock(core.m_settingsMutex);
        pushed = PushHistory(core.m_settings, HISTORY_URL, remembered);
    }
    if (pushed)
    {
        port.AddHistory(HISTORY_URL, remembered);
        core.SaveSettings();
    }
    if (!autoStart || !core.m_bAutoDownload)
        return LIST_DONE;
    port.SelectAllGridCells();
    return LIST_ONEITEM;
}
