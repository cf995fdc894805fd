#include "list/pagereading.h"

#include "core/vantrelcore.h"
#include "net/httprequest.h"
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
    core.Port().MessageBox(PageGateMessage(gate));
    return true;
}
