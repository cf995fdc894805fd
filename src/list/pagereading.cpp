#include "list/pagereading.h"

#include "core/vantrelcore.h"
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

void TellFetchFailure(CVantrelCore& core, const CUrlSource& source)
{
    core.Port().MessageBox(
        QStringLiteral("无法获取相册列表：%1").arg(FetchFailureWords(source.Outcome())));
}
