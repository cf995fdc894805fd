// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CDownRun;
class CItemPageFetch;
struct ST_ITEMTASK;

// Reads the page of a Taobao or Tmall item of the item list and adds its
// main pictures, then the pictures of its description, to the item's task.
// Returns early when the item is closed or the job stopped. A shop's login
// or check page in place of the item's stops the job.
// pages: how the job fetches its pages.
void ReadItemPage(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task);
