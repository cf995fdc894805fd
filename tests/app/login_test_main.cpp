// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/loginbrowser.h"

// The login window's tests run its browser on the offscreen platform, made
// ready as the program makes it ready.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser still writes to its folder for a moment after its window
    // has gone, and stops only when the application ends: the tests' folders
    // lie in one folder that goes after the application.
    const QTemporaryDir tests;
    qputenv("TMPDIR", QFile::encodeName(tests.path()));
    QTextStream err(stderr);
    PrepareLoginBrowser(err, UiLanguage::Chinese);
    int result = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
