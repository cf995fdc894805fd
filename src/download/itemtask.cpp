// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemtask.h"

bool IsAbsolutePictureName(const QString& name)
{
    if (name.startsWith(u'/'))
        return true;
    // The size test comes first because name[2] is read: "D:\a" passes, "D:a" counts as relative.
    return name.size() >= 3 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/');
}

QString PicturePath(const QString& folder, const QString& name)
{
    return IsAbsolutePictureName(name) ? name : folder + name;
}

QString PicturePath(const ST_ITEMTASK& task, qsizetype picture)
{
    // value() gives an empty name for a position out of range, so the result is then the folder
    // alone.
    return PicturePath(task.strFolder, task.arrNames.value(picture));
}

QString FetchedAddress(const QString& entry)
{
    return entry.section(QStringLiteral("\r\n"), 0, 0);
}

QString AlternativeAddress(const QString& entry)
{
    const qsizetype split = entry.indexOf(QStringLiteral("\r\n"));
    // Skips both separator characters: "a\r\nb" splits at 1 and yields "b" from 3.
    return split < 0 ? QString() : entry.mid(split + 2);
}
