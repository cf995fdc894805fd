#pragma once

class CVantrelCore;
struct ST_SAVESET;

// Reads the page of a Taobao or Tmall item of the item list and adds its
// main pictures, then the pictures of its description, to the download task.
// Returns early when the item is closed or a stop is requested.
void ReadItemPage(CVantrelCore& window, const ST_SAVESET& rules, int item);
