// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "download/downrun.h"
#include "download/downstop.h"

class CDownPool;
class CDownReport;
class CVantrelCore;

// How a download job ended: the reason of its stop, and what the headless
// front end reads its exit status from.
struct ST_DOWNOUTCOME
{
    DownStop eStop = DownStop::None;
    // It never began: no save path, a save folder that cannot be made, a
    // daemon that does not answer.
    bool bRefused = false;
    bool bNothingSelected = false;
    bool bListsOnly = false;           // items go into download managers' lists
    std::uint32_t nQueuedItems = 0;    // items whose pictures went to the pool or daemon
    std::uint32_t nFailedItems = 0;    // items left without their done record for a failure
    std::uint32_t nUnstored = 0;       // pictures that could not be stored on this machine
    std::uint32_t nStoredItems = 0;    // items stored whole or written into a list
    std::uint32_t nStoredPictures = 0; // pictures stored or listed, of failed items too

    // It never began, found nothing selected, was stopped by what it met (a
    // login, a check, a site refusing, the daemon, the disk) rather than by
    // the user, or left an item or a picture behind.
    bool LeftAProblem() const
    {
        const bool bStoppedByProblem = eStop != DownStop::None && eStop != DownStop::User;
        return bRefused || bNothingSelected || bStoppedByProblem || nFailedItems > 0 ||
               nUnstored > 0;
    }
};

// The download job: takes the job's settings, save folders and selection
// from the window once, then has every selected item read, its pictures
// stored by the job's picture sink (the pool, or an aria2 daemon) and its
// side files written. Runs on its own thread, started by the download
// button; stop is the job's one stop, which the button reaches too.
ST_DOWNOUTCOME DownPicFunc(CVantrelCore& window, CDownPool& pool, CDownStop& stop);

// How the job's readers meet a login or a check through the window: the
// user is told (a check's page kept for the login window), and a data
// call's login or check goes to the login window where there is one.
ST_DOWNGATE CoreGate(CVantrelCore& window);

// The controls while the job runs, and back to idle.
void DownJobBegin(CVantrelCore& window);
void DownJobEnd(CVantrelCore& window, const CDownReport& report, bool bStopped);
