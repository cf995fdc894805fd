// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/pagereading.h"

#include <QCoreApplication>
#include <QUrl>

#include "core/vantrelcore.h"
#include "core/controlids.h"
#include "net/addressscope.h"
#include "net/dataverdict.h"
#include "net/failurewords.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "net/urlsource.h"
#include "settings/linkaddresses.h"
#include "text/pageforms.h"
#include "text/pagegate.h"

int PageTextOptions(const CPageForms& forms, int options)
{
    return forms.Today() ? options | TEXT_AUTOUTF8 : options;
}

void TellSlowerPace(IWindowPort& port)
{
    const std::optional<std::chrono::milliseconds> gap = SharedHostPacing()->TakeSlowerGap();
    if (!gap)
        return;
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(*gap).count();
    port.SetControlText(
        IDC_STATE2,
        QCoreApplication::translate("PageReading", "已放慢访问速度：每%1秒一次").arg(seconds));
}

bool TellPageGate(const CPageForms& forms, CVantrelCore& core, const QString& finalAddress,
                  const QString& page, const QString& askedAddress)
{
    if (!forms.Today())
        return false;
    const PageGate gate = DetectPageGate(finalAddress, page);
    if (gate == PageGate::None)
        return false;
    if (gate == PageGate::Verification)
    {
        const QString host = QUrl(askedAddress.isEmpty() ? finalAddress : askedAddress).host();
        if (!host.isEmpty())
            SharedHostPacing()->MetCheck(host);
        TellSlowerPace(core.Port());
        // The login window never opens a page from elsewhere: a check page
        // that is none of the sites' own gives way to the page asked for.
        core.m_strCheckAddress.Set(IsSitePage(finalAddress) ? finalAddress : askedAddress);
    }
    core.Port().MessageBox(PageGateMessage(gate));
    return true;
}

std::optional<ST_LISTREAD> TellListingPageGate(const CPageForms& forms, CVantrelCore& core,
                                               const QString& finalAddress, const QString& page,
                                               const QString& askedAddress)
{
    if (!TellPageGate(forms, core, finalAddress, page, askedAddress))
        return std::nullopt;
    return ListCut(PageGateMessage(DetectPageGate(finalAddress, page)));
}

QString DataGateWords(const ST_DATAVERDICT& verdict)
{
    switch (verdict.eVerdict)
    {
    case DataVerdict::Login:
        return PageGateMessage(PageGate::Login);
    case DataVerdict::Check:
        return verdict.bNotPassed ? QCoreApplication::translate("PageReading", "验证未通过")
                                  : PageGateMessage(PageGate::Verification);
    case DataVerdict::Throttled:
        return ShownFailureWords(verdict.strText);
    default:
        return {};
    }
}

bool TellDataGate(CVantrelCore& core, const ST_DATAVERDICT& verdict, const QString& address)
{
    const QString words = DataGateWords(verdict);
    if (words.isEmpty())
        return false;
    IWindowPort& port = core.Port();
    if (verdict.eVerdict == DataVerdict::Check)
    {
        TellSlowerPace(port);
        const QString check = verdict.strCheckAddress.isEmpty() ? address : verdict.strCheckAddress;
        core.m_strCheckAddress.Set(check);
        port.MessageBox(words);
        port.SetControlText(IDC_STATE2, check);
        return true;
    }
    port.MessageBox(words);
    return true;
}

std::function<bool(const ST_DATAVERDICT&)> LoginWindowGate(CVantrelCore& core,
                                                           const QString& address)
{
    return [&core, address](const ST_DATAVERDICT& verdict)
    {
        const std::uint64_t seen = core.m_nLoginWindowsClosed;
        const std::lock_guard lock(core.m_loginWindowMutex);
        // Another reader met the same login or check meanwhile, and the
        // user has dealt with it: the call is made again.
        if (core.m_nLoginWindowsClosed != seen)
            return true;
        bool bClosed = false;
        if (verdict.eVerdict == DataVerdict::Check)
        {
            TellSlowerPace(core.Port());
            const QString check =
                verdict.strCheckAddress.isEmpty() ? address : verdict.strCheckAddress;
            bClosed = core.Port().AskInLoginWindow(
                check, QCoreApplication::translate("PageReading", "请完成验证后关闭此窗口"));
        }
        else
        {
            const QString login = QUrl(address).host().endsWith(u"1688.com")
                                      ? QStringLiteral("https://login.1688.com/member/signin.htm")
                                      : ReadLinkAddress(LinkAddress::TaobaoLogin, core.m_strAppDir);
            bClosed = core.Port().AskInLoginWindow(
                login,
                QCoreApplication::translate("PageReading", "需要登录：登录成功后关闭此窗口"));
        }
        if (bClosed)
            ++core.m_nLoginWindowsClosed;
        return bClosed;
    };
}

std::function<void(int)> CoolDownTeller(IWindowPort& port)
{
    return [&port](int seconds)
    {
        port.SetControlText(
            IDC_STATE2,
            QCoreApplication::translate("PageReading", "访问过于频繁，%1秒后继续").arg(seconds));
    };
}

void PaceListingRequest(const CPageForms& forms, CVantrelCore& core, ST_HTTPREQUEST& request)
{
    if (!forms.Today())
        return;
    request.bPaced = true;
    request.pStop = &core.m_listCancel;
    request.onCoolDown = CoolDownTeller(core.Port());
}

namespace
{

constexpr long kNotFound = 404;

QString NotFoundWords()
{
    return QCoreApplication::translate("PageReading", "页面不存在");
}

// Tells the user why a listing page could not be fetched at all (no
// connection, a time-out, no such server...), so that a page that never came
// is not taken for a shop that listed nothing; the reading ends with it. A
// fetch the user stopped is not told: its reading ends as a stopped one does.
ST_LISTREAD TellFetchFailure(CVantrelCore& core, const CUrlSource& source)
{
    if (source.Outcome().eResult == FetchResult::Cancelled)
        return {};
    const QString words = FetchFailureWords(source.Outcome());
    core.Port().MessageBox(
        QCoreApplication::translate("PageReading", "无法获取相册列表：%1").arg(words));
    return ListCut(words);
}

// A listing page that came as the site's "not found" answer (404) is told as
// a page that does not exist, not taken for a shop that listed nothing; the
// reading ends with it. Nothing for any other answer.
std::optional<ST_LISTREAD> TellPageNotFound(CVantrelCore& core, const CUrlSource& source)
{
    if (source.Outcome().nStatus != kNotFound)
        return std::nullopt;
    const QString words = NotFoundWords();
    core.Port().MessageBox(
        QCoreApplication::translate("PageReading", "无法获取相册列表：%1").arg(words));
    return ListCut(words);
}

// A later page that could not be fetched, or came as "not found" (404),
// cuts the reading short there; nothing for a page that came.
std::optional<ST_LISTREAD> CutAtFailedPage(int page, bool bFetched, const CUrlSource& source)
{
    if (!bFetched)
    {
        // A fetch the user stopped ends the reading as a stop does.
        if (source.Outcome().eResult == FetchResult::Cancelled)
            return ST_LISTREAD{};
        return CutAtPage(page, FetchFailureWords(source.Outcome()));
    }
    if (source.Outcome().nStatus == kNotFound)
        return CutAtPage(page, NotFoundWords());
    return std::nullopt;
}

} // namespace

ST_LISTREAD CutAtPage(int page, const QString& reason)
{
    return ListCut(
        QCoreApplication::translate("PageReading", "第%1页无法获取：%2").arg(page).arg(reason));
}

std::optional<ST_LISTREAD> FetchListingPage(CVantrelCore& core, CUrlSource& source,
                                            const ST_HTTPREQUEST& request, int page)
{
    const bool bFetched = source.Fetch(request, 0);
    if (page > 1)
        return CutAtFailedPage(page, bFetched, source);
    if (!bFetched)
        return TellFetchFailure(core, source);
    return TellPageNotFound(core, source);
}

