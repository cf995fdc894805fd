// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CDownPool;
class CDownReport;
class CVantrelCore;

// The download job: for every selected item, its page reader collects and
// names the pictures, the pool stores them in the item's folder, and the
// item's side files follow. Runs on its own thread, started by the download
// button; its pictures go through the pool of the job controller.
void DownPicFunc(CVantrelCore& window, CDownPool& pool);

// The controls while the job runs, and back to idle.
void DownJobBegin(CVantrelCore& window);
void DownJobEnd(CVantrelCore& window, const CDownReport& report);
