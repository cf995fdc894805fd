// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CItemPages;
class CPageForms;
class CVantrelCore;
struct ST_ITEMTASK;
struct ST_SAVESET;

// Reads the page of a Taobao or Tmall item of the item list and adds its
// main pictures, then the pictures of its description, to the item's task.
// Returns early when the item is closed or a stop is requested.
// forms: those of the job's mode; pages: how the job fetches its pages.
void ReadItemPage(CVantrelCore& window, const ST_SAVESET& rules, const CPageForms& forms,
                  CItemPages& pages, ST_ITEMTASK& task, int item);
