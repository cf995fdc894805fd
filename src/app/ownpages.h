// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "app/menucommands.h"
#include "settings/linkaddresses.h"

// The menu entries that open one of the program's own pages (or the login
// window at its site). While the page has no web address they are greyed,
// and so is link 1032, which opens the program's site.
struct ST_PAGECOMMAND
{
    int command;
    LinkAddress page;
};

inline constexpr ST_PAGECOMMAND kPageCommands[] = {
    {ID_LOGINCUSTOM, LinkAddress::Home},
    {ID_ENQUIRIES, LinkAddress::Home},
    {ID_FILETOOLS, LinkAddress::FileTools},
    {ID_FEEDBACK, LinkAddress::Feedback},
};

// Whether the page has an address the window may open.
bool HasPage(LinkAddress page, const QString& strAppDir);

// The tooltip of a greyed entry: where an address for it can be set.
QString NoPageToolTip(LinkAddress page);
