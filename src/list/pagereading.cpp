#include "list/pagereading.h"

#include "core/vantrelcore.h"
#include "core/controlids.h"
#include "net/dataverdict.h"
#include "net/failurewords.h"
#include "net/urlsource.h"
#include "text/pageforms.h"
#include "text/pagegate.h"

int PageTextOptions(const CPageForms& forms, int options)
{
    return forms.Today() ? options | TEXT_AUTOUTF8 : options;
}

bool TellPageGate(const CPageForms& forms, CVantrelCore& core, const QString& finalAddress,
                  const QString& page)
{
    if (!forms.Today())
        return false;
    const PageGate gate = DetectPageGate(finalAddress, page);
    if (gate == PageGate::None)
        return false;
    if (gate == PageGate::Verification)
        core.m_strCheckAddress.Set(finalAddress);
    core.Port().MessageBox(PageGateMessage(gate));
    return true;
}

bool TellDataGate(CVantrelCore& core, const ST_DATAVERDICT& verdict, const QString& address)
{
    IWindowPort& port = core.Port();
    if (verdict.eVerdict == DataVerdict::Login)
    {
        port.MessageBox(PageGateMessage(PageGate::Login));
        return true;
    }
    if (verdict.eVerdict != DataVerdict::Check)
        return false;
    const QString check = verdict.strCheckAddress.isEmpty() ? address : verdict.strCheckAddress;
    core.m_strCheckAddress.Set(check);
    port.MessageBox(PageGateMessage(PageGate::Verification));
    port.SetControlText(IDC_STATE2, check);
    return true;
}

QString CoolDownText(int seconds)
{
    return QStringLiteral("访问过于频繁，%1秒后继续").arg(seconds);
}

void TellFetchFailure(CVantrelCore& core, const CUrlSource& source)
{
    core.Port().MessageBox(
        QStringLiteral("无法获取相册列表：%1").arg(FetchFailureWords(source.Outcome())));
}
