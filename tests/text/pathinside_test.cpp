// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pathinside.h"

#include <gtest/gtest.h>

#include <QDir>

namespace
{

// Checks IsInsideFolder, which tells whether a path still lies in a folder once its "." and ".."
// parts are worked out. Names are compared whole, a closing slash on the folder makes no
// difference, and the folder counts as inside itself. An empty folder or path gives false.
TEST(IsInsideFolder, TellsPathsBelowTheFolderFromPathsThatStepOut)
{
    // In "/save/shop/../../1.jpg" the first ".." undoes "shop" and the second leaves "save", which
    // gives "/1.jpg". With a single "..", the path comes back to "/save/1.jpg" and stays inside.
    struct Case
    {
        QString folder;
        QString path;
        bool inside;
    } cases[] = {
        {QStringLiteral("/save/"), QStringLiteral("/save/shop/item/1.jpg"), true},
        {QStringLiteral("/save"), QStringLiteral("/save/1.jpg"), true},
        {QStringLiteral("/save/"), QStringLiteral("/save/"), true},
        {QStringLiteral("/save/"), QStringLiteral("/save/./shop/../1.jpg"), true},
        {QStringLiteral("/save/"), QStringLiteral("/save/../1.jpg"), false},
        {QStringLiteral("/save/"), QStringLiteral("/save/shop/../../1.jpg"), false},
        {QStringLiteral("/save/"), QStringLiteral("/save/../save2/1.jpg"), false},
        // A folder whose name begins like the save path's is not inside it.
        {QStringLiteral("/save/"), QStringLiteral("/saved/1.jpg"), false},
        {QStringLiteral("/save/"), QStringLiteral("/other/1.jpg"), false},
        {QStringLiteral("/"), QStringLiteral("/any/1.jpg"), true},
        {QStringLiteral("/save/"), QString(), false},
        {QString(), QStringLiteral("/save/1.jpg"), false},
        // Relative paths are taken from the current folder.
        {QStringLiteral("pics/"), QStringLiteral("pics/shop/1.jpg"), true},
        {QStringLiteral("pics/"), QStringLiteral("pics/../1.jpg"), false},
        {QStringLiteral("pics"), QDir::currentPath() + QStringLiteral("/pics/1.jpg"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.folder, c.path), c.inside)
            << c.folder.toStdString() << " | " << c.path.toStdString();
}

} // namespace
