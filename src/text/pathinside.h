// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// True when path, once joined and cleaned of "." and ".." levels, is folder
// itself or lies below it. Relative paths are taken from the current folder.
// Only the texts are compared: no level needs to exist.
bool IsInsideFolder(const QString& folder, const QString& path);
