// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The save path a path dropped onto the window gives: a name whose last "."
// comes after its last "/" is taken as a file and gives its folder; anything
// else is taken as a folder. The result ends with "/"; it is empty for an
// empty path or one too long to be taken whole.
QString SavePathFromDrop(const QString& dropped);
