#pragma once

class CPageForms;
class CVantrelCore;
struct ST_SAVESET;
class CStopSignal;

// Reads the page of a Taobao or Tmall item of the item list and adds its
// main pictures, then the pictures of its description, to the download task.
// Returns early when the item is closed or a stop is requested.
// forms: those of the job's mode. pCancel, when set and raised, makes the reader's fetches give up
// at once.
void ReadItemPage(CVantrelCore& window, const ST_SAVESET& rules, const CPageForms& forms,
                  const CStopSignal* pCancel, int item);
