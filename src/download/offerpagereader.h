#pragma once

class CPageForms;
class CVantrelCore;
struct ST_SAVESET;
class CStopSignal;

// Reads the page of a 1688 offer of the item list (or the page the list job
// kept for a single offer) and adds its main pictures, then the pictures of
// its description, to the download task.
// forms: those of the job's mode. pCancel, when set and raised, makes the reader's fetches give up
// at once.
void ReadOfferPage(CVantrelCore& window, const ST_SAVESET& rules, const CPageForms& forms,
                   const CStopSignal* pCancel, int item);
