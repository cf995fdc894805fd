// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CDownRun;
class CItemPageFetch;
struct ST_ITEMTASK;

// How the reading of an item through its data calls went.
enum class ItemDataResult
{
    Read,    // its pictures are in the task (or the item was closed or stopped)
    Stopped, // the site wants a login or a check, or keeps refusing; the user was told, the job
             // stopped
    Nothing, // no data for it: the item page is read instead
};

// Reads an item of today (an https item page of Taobao or Tmall) as its page
// does: the item's data call gives its main pictures, with the switch on the
// pictures of its colour and size choices as well, and the description's
// data call its description pictures, named and added to the item's task as the
// page reader adds them ("主图_N", the choice's name, "描述_N"); with the
// switch on, the item's main video is noted in the task as well. The calls
// are paced with every other call to their host, and the job's stop ends
// them at once. Called on the thread that reads the item.
ItemDataResult ReadItemData(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task);
