// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/datalisting.h"

#include <QCoreApplication>
#include <QSet>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "list/pagereading.h"
#include "net/failurewords.h"
#include "text/dataanswers.h"
#include "text/pagedump.h"
#include "text/pageforms.h"

namespace
{

// Tells the user what a refused call means, which cuts the reading short.
// The log file keeps the words untranslated.
ST_LISTREAD TellRefusal(CVantrelCore& core, const ST_DATAVERDICT& verdict,
                        const QString& shopAddress)
{
    // A login or check is tried first and its words become the reason; only other refusals reach
    // the status line and the log below.
    if (TellDataGate(core, verdict, shopAddress))
        return ListCut(DataGateWords(verdict));
    const QString words = ShownFailureWords(verdict.strText);
    core.Port().SetControlText(IDC_STATE2, words);
    AppendLogLine(core.LogFile(), QStringLiteral("店铺列表读取失败：%1").arg(verdict.strText));
    return ListCut(words);
}

} // namespace

ST_LISTREAD ReadDataListing(CVantrelCore& core, const CPageForms& forms, const QString& shopAddress,
                            const ST_DATALISTING& listing)
{
    IWindowPort& port = core.Port();
    // The client holds the list job's cancel flag, so a stop reaches a call that is still under
    // way.
    CDataClient client(&core.m_listCancel, nullptr, CoolDownTeller(port),
                       core.m_strDataAppKey.Get());
    client.SetGatePasser(LoginWindowGate(core, shopAddress));
    // Kept across all pages, so an item that moves to a later page while the shop is being read is
    // not listed twice.
    QSet<QString> listed;
    for (int page = 1; core.m_nListState != LIST_STOP; ++page)
    {
        // Tested before the call: with a limit of 2000, page 2000 is still read and page 2001 cuts
        // the listing.
        if (page > listing.nMostPages)
            return ListCut(QCoreApplication::translate("DataListing", "已读到%1页的上限")
                               .arg(listing.nMostPages));
        port.SetControlText(IDC_STATE2,
                            QCoreApplication::translate("DataListing", "正在读取第%1页").arg(page));
        const ST_DATAANSWER answer = client.Call(listing.callOf(page));
        // Tested before the verdict, so that a call broken off by the user is not told as a
        // refusal. CJobControl sets LIST_STOP before it raises the cancel flag.
        if (core.m_nListState == LIST_STOP)
            return {};
        if (answer.verdict.eVerdict != DataVerdict::Success)
        {
            const ST_LISTREAD refused = TellRefusal(core, answer.verdict, shopAddress);
            // On page 1 nothing has been listed yet and the refusal stands as it is; later the
            // reason is given together with the page it stopped at.
            return page == 1 ? refused : CutAtPage(page, refused.strReason);
        }
        const ST_ITEMLISTPAGE items = listing.readPage(answer.body);
        // A shop whose page named no seller is named by the shop's name.
        if (core.m_strShopDir.Get().isEmpty() && !items.strShopName.isEmpty())
            core.m_strShopDir.Set(forms.NameText(items.strShopName));
        int added = 0;
        for (const ST_LISTEDITEM& item : items.items)
        {
            // An item without a number is recognised by its address instead.
            const QString key = item.strId.isEmpty() ? item.strUrl : item.strId;
            if (listed.contains(key))
                continue;
            listed.insert(key);
            ST_PERLISTRECORD record;
            record.strTitle = forms.NameText(item.strTitle);
            record.strUrl = item.strUrl;
            record.strPicUrl = item.strPicUrl;
            record.strFoundOn = answer.strFinalAddress;
            // Limited before the narrowing: 3000000000 sales are stored as 2147483647 rather than
            // wrapping to a negative number.
            record.nSales = static_cast<std::int32_t>(std::min<qint64>(item.nSales, INT32_MAX));
            // -1 marks the picture count as unknown, which GridRowTexts shows as a word.
            record.nPicCount = -1;
            AddAndShowRecord(core, record);
            ++added;
            if (core.m_nListState == LIST_STOP)
                return {};
        }
        // Distinct items are counted, not rows: with a total of 45 and pages of 20, the set grows
        // to 20, 40 and 45, and page 3 ends the loop without a fourth call. A negative total never
        // ends it.
        const bool bCountReached =
            items.nTotal >= 0 && !items.bTotalAtLeast && listed.size() >= items.nTotal;
        // Without the test for new items, a service that repeats its last page would keep the loop
        // going up to the page limit.
        if (added == 0 || bCountReached)
            break;
    }
    return {};
}
