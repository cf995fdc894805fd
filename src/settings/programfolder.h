// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The places the program folder is chosen from. The program folder holds
// soft.dat, kestrow.ini, the extension settings, cookies.txt, cache/, tmp/,
// browser/, log.err and taobao.tmp.
struct ST_FOLDERPLACES
{
    QString strHomeOption;   // --home DIR; empty when not given
    QString strHomeVariable; // the environment variable KESTROW_HOME
    QString strCurrent;      // the folder the program was started from
    QString strUserData;     // the per-user data folder
};

// The places of this process: the per-user data folder is Qt's
// application data location (~/.local/share/kestrow).
ST_FOLDERPLACES ProgramFolderPlaces(const QString& homeOption);

// The program folder, absolute and ending with "/": the folder --home names,
// else the one KESTROW_HOME names, else the current folder when it already
// holds soft.dat (a portable folder, as the program always used), else the
// per-user data folder. A relative name is taken from the current folder.
QString ChooseProgramFolder(const ST_FOLDERPLACES& places);

// Makes the program folder when it is missing, readable by its owner alone
// (the folders above it as usual); an existing folder is kept as it is.
// Returns why the folder cannot be used, or an empty text.
QString MakeProgramFolder(const QString& folder);
