// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CDownRun;
class CItemPageFetch;
struct ST_ITEMTASK;

// Reads the page of a 1688 offer of the job's items (or the page the list
// job kept for a single offer) and adds its main pictures, then the pictures
// of its description, to the item's task, and with the switch on notes its
// main video there. A shop's login or check page in
// place of the offer's stops the job.
// pages: how the job fetches its pages.
void ReadOfferPage(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task);
