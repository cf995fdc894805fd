// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/loginbrowser.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

namespace
{

// Only root runs the browser without its sandbox, and is told so.
TEST(PrepareLoginBrowser, TurnsTheSandboxOffForRootAlone)
{
    // Presence is kept apart from the value because qgetenv returns an empty array both for an
    // unset variable and for an empty one. The flag decides at the end between putting the value
    // back and unsetting it.
    const bool bWasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray previous = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const struct Case
    {
        uid_t euid;
        bool bSandboxOff;
    } cases[] = {{0, true}, {1000, false}, {65534, false}};
    for (const Case& c : cases)
    {
        // Each case starts with the variable unset. Otherwise the "1" that the root case expects
        // would still be there for users 1000 and 65534 and fail their check.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        QString text;
        QTextStream err(&text);
        // The user id is passed in, so the root case can be tested by an ordinary user.
        PrepareLoginBrowser(err, UiLanguage::Chinese, c.euid);
        EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), c.bSandboxOff)
            << c.euid;
        if (c.bSandboxOff)
        {
            EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
            EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("root"))) << text.toStdString();
        }
        else
        {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        }
    }
    if (bWasSet)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", previous);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

// The browser's own pages speak the window's language, unless the user's
// flags for the browser name one; other flags stay.
TEST(PrepareLoginBrowser, GivesTheBrowserTheWindowsLanguage)
{
    const bool bWasSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray previous = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const struct Case
    {
        const char* flags; // nullptr: none set
        UiLanguage language;
        const char* result;
    } cases[] = {
        {nullptr, UiLanguage::Chinese, "--lang=zh-CN"},
        {nullptr, UiLanguage::English, "--lang=en-US"},
        {"--proxy-server=127.0.0.1:9", UiLanguage::Chinese,
         "--proxy-server=127.0.0.1:9 --lang=zh-CN"},
        {"--proxy-server=127.0.0.1:9", UiLanguage::English,
         "--proxy-server=127.0.0.1:9 --lang=en-US"},
        {"--lang=en-US", UiLanguage::Chinese, "--lang=en-US"},
    };
    for (const Case& c : cases)
    {
        // The call rewrites the variable, so each case sets it afresh. The first case leaves
        // "--lang=zh-CN", which the second would otherwise take for the user's own choice and keep
        // instead of "--lang=en-US".
        if (c.flags == nullptr)
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        else
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        QString text;
        QTextStream err(&text);
        // An ordinary user's id keeps the sandbox variable out of this test, even when root runs
        // it.
        PrepareLoginBrowser(err, c.language, 1000);
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(c.result));
    }
    if (bWasSet)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", previous);
    else
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

} // namespace
