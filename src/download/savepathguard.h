// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The download job writes only inside the save path the user chose. True
// when path lies there and no level of it below the save path is a symbolic
// link; otherwise a line in the log file names the refused path and the
// result is false.
bool GuardSavePath(const QString& saveRoot, const QString& logFile, const QString& path);

// Why a picture could not be stored on this machine, as the log file keeps
// it (the program's own words untranslated) and as the user reads it.
struct ST_LOCALFAILURE
{
    QString strLog;
    QString strShown;
};

// The reason for the system's error number of the failed write.
ST_LOCALFAILURE LocalFailureText(int systemError);

// The reason given for a path outside the save path.
ST_LOCALFAILURE OutsideSavePathText();
