#pragma once

class CVantrelCore;
struct ST_SAVESET;
class CStopSignal;

// Reads the page of a Taobao or Tmall item of the item list and adds its
// main pictures, then the pictures of its description, to the download task.
// Returns early when the item is closed or a stop is requested.
// pCancel, when set and raised, makes the reader's fetches give up at once.
void ReadItemPage(CVantrelCore& window, const ST_SAVESET& rules, const CStopSignal* pCancel,
                  int item);
