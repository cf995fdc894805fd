// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/droppedpath.h"

#include <algorithm>

namespace
{

// The longest dropped path taken. A longer one is refused rather than cut:
// a cut path names another folder.
constexpr qsizetype kMaxDroppedPath = 511;

} // namespace

QString SavePathFromDrop(const QString& dropped)
{
    if (dropped.isEmpty() || dropped.size() > kMaxDroppedPath)
        return {};
    QString path = dropped;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (path.lastIndexOf(u'.') > slash)
        path.truncate(std::max<qsizetype>(slash, 0));
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}
