// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Whether the program folder is a portable folder: the folder the program
// was started from, holding soft.dat when it starts there. A copy carried
// with its settings keeps its pictures beside them; any other program folder
// (one named on the command line or in the environment, or the per-user data
// folder) is the program's own.
bool IsPortableFolder(const QString& strAppDir);
