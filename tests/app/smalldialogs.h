// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QTemporaryDir>

#include "app/aboutdlg.h"
#include "app/dlgaria2.h"
#include "app/dlgbatch.h"
#include "app/dlgdownset.h"
#include "app/dlgfind.h"
#include "app/dlgsaveset.h"

// Makers of the window's small dialogs, each opened on default values: the
// two option dialogs, the aria2 dialog and the batch's dialog (on an empty
// program folder), the About box, and the find
// window in its find and its filter mode.
inline std::vector<std::function<std::unique_ptr<QDialog>()>> SmallDialogMakers()
{
    return {
        [] { return std::make_unique<CDlgDownSet>(ST_DOWNSET{}); },
        [] { return std::make_unique<CDlgSaveSet>(ST_SAVESET{}); },
        [] { return std::make_unique<CDlgAria2>(ST_ARIA2TARGET{}); },
        []
        {
            static const QTemporaryDir appDir;
            return std::make_unique<CDlgBatch>(appDir.path() + QLatin1Char('/'));
        },
        [] { return std::make_unique<CAboutDlg>(); },
        [] { return std::make_unique<CDlgFind>(); },
        []
        {
            auto filter = std::make_unique<CDlgFind>();
            filter->SetFindMode(false);
            return filter;
        },
    };
}
