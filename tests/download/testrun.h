// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "core/vantrelcore.h"
#include "download/downjob.h"
#include "download/downrun.h"

// A download run for a reader or the naming as the job would make it: the
// items, rules and switches a test set in its core, the save folder, and the
// core's gate. A stop the state byte shows came before the run was made.
class CTestRun
{
public:
    CTestRun(CVantrelCore& core, const ST_SAVESET& rules, const QString& saveFolder,
             const QString& logFile)
        : m_stop(core.m_nDownState),
          m_run(Inputs(core, rules, saveFolder, logFile), core.Port(), CoreGate(core), m_stop)
    {
        if (core.m_nDownState == DOWN_STOP)
            m_stop.Stop(DownStop::User);
    }

    CDownRun& Run() { return m_run; }
    CDownStop& Stop() { return m_stop; }

private:
    static ST_DOWNINPUTS Inputs(CVantrelCore& core, const ST_SAVESET& rules,
                                const QString& saveFolder, const QString& logFile)
    {
        ST_DOWNINPUTS inputs;
        inputs.rules = rules;
        inputs.bPriceInName = core.m_ext.bPriceInName != 0;
        inputs.nPriceAdjust = core.m_ext.nPriceAdjust;
        inputs.bChoicePictures = core.m_bChoicePictures;
        inputs.bMainVideos = core.m_bMainVideos;
        inputs.bTodayPages = core.m_bTodayPages;
        inputs.strSaveRoot = saveFolder;
        inputs.strSaveFolder = saveFolder;
        inputs.strLogFile = logFile;
        inputs.strShopDir = core.m_strShopDir.Get();
        inputs.strKeptOfferPage = core.m_strItemInfo.Get();
        for (int item = 0; item < core.m_itemList.Count(); ++item)
            inputs.records.append(core.m_itemList.At(item));
        inputs.nSelected = core.m_itemList.nSelCount;
        inputs.nListed = core.m_itemList.Count();
        return inputs;
    }

    CDownStop m_stop;
    CDownRun m_run;
};
