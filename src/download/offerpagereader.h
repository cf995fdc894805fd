#pragma once

class CVantrelCore;
struct ST_SAVESET;
class CStopSignal;

// Reads the page of a 1688 offer of the item list (or the page the list job
// kept for a single offer) and adds its main pictures, then the pictures of
// its description, to the download task.
// pCancel, when set and raised, makes the reader's fetches give up at once.
void ReadOfferPage(CVantrelCore& window, const ST_SAVESET& rules, const CStopSignal* pCancel,
                   int item);
