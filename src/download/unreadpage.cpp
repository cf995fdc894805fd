// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/unreadpage.h"

#include "download/downrun.h"
#include "download/itemtask.h"
#include "text/pagedump.h"

// Asks the gate's tellPage first, when one is set: true stops the whole run and leaves the task
// untouched, otherwise the page is logged and only this item is marked.
void TellUnreadPage(CDownRun& run, ST_ITEMTASK& task, const QString& askedAddress,
                    const QString& finalAddress, const QString& page, const QString& message)
{
    if (run.Gate().tellPage && run.Gate().tellPage(askedAddress, finalAddress, page))
    {
        run.Stop(PageGateStop(finalAddress, page));
        return;
    }
    DumpPageToLog(run.Inputs().strLogFile, page);
    task.eShortfall = ItemFailure::PageNotUnderstood;
    task.strMessage = message;
}
