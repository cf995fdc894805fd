// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemdatareader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include "download/descriptionreader.h"
#include "download/downrun.h"
#include "download/itempagefetch.h"
#include "download/itemtask.h"
#include "download/picturenaming.h"
#include "net/dataclient.h"
#include "text/dataanswers.h"

namespace
{

const QString kItemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
const QString kDescriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");

// The item's number and the data host of its site, from an https item page
// of Taobao or Tmall; empty when the address is none.
struct ST_ITEMADDRESS
{
    QString strId;
    QString strHost;
};

ST_ITEMADDRESS ItemAddress(const QString& address)
{
    const QUrl url(address);
    const QString id = QUrlQuery(url).queryItemValue(QStringLiteral("id"));
    bool bNumber = false;
    id.toULongLong(&bNumber);
    if (url.scheme() != u"https" || !bNumber)
        return {};
    if (url.host() == u"item.taobao.com")
        return {id, QStringLiteral("h5api.m.taobao.com")};
    if (url.host() == u"detail.tmall.com")
        return {id, QStringLiteral("h5api.m.tmall.com")};
    return {};
}

QByteArray CallData(std::initializer_list<std::pair<QString, QString>> fields)
{
    QJsonObject data;
    for (const auto& [key, value] : fields)
        data.insert(key, value);
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

// A login, a check or a site that keeps refusing stops the job, once the
// user was told: every other item would meet it too.
bool StopsAtGate(CDownRun& run, const ST_DATAVERDICT& verdict, const QString& address)
{
    if (!run.Gate().tellData || !run.Gate().tellData(verdict, address))
        return false;
    run.Stop(GateStop(verdict));
    return true;
}

} // namespace

ItemDataResult ReadItemData(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task)
{
    const QString address = run.Record(task).strUrl;
    const ST_ITEMADDRESS target = ItemAddress(address);
    if (target.strId.isEmpty())
        return ItemDataResult::Nothing;
    // A cool-down holds every reader of the host, so it is told whichever
    // item's call met it.
    CDataClient client(pages.CancelSignal(), pages.StopSignal(), run.CoolDownTeller(),
                       run.Inputs().strAppKey);
    if (run.Gate().passer)
        client.SetGatePasser(run.Gate().passer(address));

    const ST_DATAANSWER data =
        client.Call({target.strHost, kItemCall, QStringLiteral("1.0"),
                     CallData({{QStringLiteral("id"), target.strId}}), address});
    if (IsItemClosed(run, task))
        return ItemDataResult::Read;
    if (StopsAtGate(run, data.verdict, address))
        return ItemDataResult::Stopped;
    const QList<ST_ITEMPICTURE> pictures =
        data.verdict.eVerdict == DataVerdict::Success
            ? ReadItemPictures(data.body, run.Inputs().bChoicePictures)
            : QList<ST_ITEMPICTURE>();
    if (pictures.isEmpty())
        return ItemDataResult::Nothing;

    task.strPrice.clear();
    task.strPricePrefix.clear();
    task.strNamedBy = data.strFinalAddress;
    const std::uint16_t flags = run.Rules().wFlags;
    // The main video belongs to the main pictures.
    if (run.Inputs().bMainVideos && (flags & SAVE_DESCONLY) == 0)
        task.strVideoFound = ReadItemVideo(data.body);
    if ((flags & SAVE_DESCONLY) == 0)
    {
        int main = 0;
        for (const ST_ITEMPICTURE& picture : pictures)
        {
            const QString name = picture.strChoice.isEmpty() ? QStringLiteral("主图_%1").arg(++main)
                                                             : picture.strChoice;
            AddPictureInfo(run, task, picture.strAddress, name, QString());
            if (IsItemClosed(run, task))
                return ItemDataResult::Read;
        }
    }
    if (flags & SAVE_MAINONLY)
        return ItemDataResult::Read;

    const ST_DATAANSWER description =
        client.Call({target.strHost, kDescriptionCall, QStringLiteral("7.0"),
                     CallData({{QStringLiteral("id"), target.strId},
                               {QStringLiteral("detail_v"), QStringLiteral("3.3.0")},
                               {QStringLiteral("preferWireless"), QStringLiteral("true")}}),
                     address});
    if (IsItemClosed(run, task))
        return ItemDataResult::Read;
    if (StopsAtGate(run, description.verdict, address))
        return ItemDataResult::Stopped;
    if (description.verdict.eVerdict != DataVerdict::Success)
    {
        MissDescription(run, task, description.verdict.strText);
        return ItemDataResult::Read;
    }
    AddNumberedPictures(run, task, ReadDescriptionPictures(description.body),
                        QStringLiteral("描述_"));
    return ItemDataResult::Read;
}
