// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CItemPages;
class CPageForms;
class CVantrelCore;
struct ST_ITEMTASK;
struct ST_SAVESET;

// Reads the page of a 1688 offer of the item list (or the page the list job
// kept for a single offer) and adds its main pictures, then the pictures of
// its description, to the item's task.
// forms: those of the job's mode; pages: how the job fetches its pages.
void ReadOfferPage(CVantrelCore& window, const ST_SAVESET& rules, const CPageForms& forms,
                   CItemPages& pages, ST_ITEMTASK& task, int item);
