// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pathinside.h"

#include <QDir>

namespace
{

QString CleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

bool IsInsideFolder(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString base = CleanAbsolute(folder);
    const QString target = CleanAbsolute(path);
    if (target == base)
        return true;
    // The closing slash keeps "/a/bc" out of "/a/b". The root already ends in one, and doubling it
    // would match no cleaned path below it.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    return target.startsWith(prefix);
}
