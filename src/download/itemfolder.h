// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class CDownRun;
struct ST_ITEMTASK;
struct ST_PERLISTRECORD;
struct ST_SAVESET;

// The name of an item's own folder under the save folder by the folder
// rules: prefix, the title when the album mode takes it, suffix, with ?1,
// ?3 and ?9 replaced, cleaned and cut to what a name may hold; empty when
// the rules give the item no folder of its own.
QString ItemFolderName(const ST_SAVESET& rules, const ST_PERLISTRECORD& record);

// True when the folder rules put the item's title into its folder's name.
// Titles are unique within a list, so such a folder belongs to one item
// from one listing to the next; a folder named by the item's place in the
// list (?3, ?9) or no folder at all may hold another item's done record.
bool FolderNamesItem(const ST_SAVESET& rules);

// With only-new, true when the item need not be read at all: the folder
// rules name its folder from what the listing knows, and that folder holds
// its done record. An item whose title the list marked apart from another
// item's ("abc", "abc (1)") is read: which of the two folders is its own
// depends on the order of the listing.
bool IsStoredBefore(const CDownRun& run, const ST_ITEMTASK& task);
