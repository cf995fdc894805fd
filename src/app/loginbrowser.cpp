// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/loginbrowser.h"

#include <QTextStream>

#include "core/uitranslation.h"

void PrepareLoginBrowser(QTextStream& err, UiLanguage language, uid_t euid)
{
    // The browser's own pages (a page that cannot be reached, a certificate
    // warning) speak the program's language; a language the user gave the
    // browser in its flags stays.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--lang="))
    {
        if (!flags.isEmpty())
            flags += ' ';
        flags += "--lang=" + BrowserLanguageTag(language).toLatin1();
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    if (euid != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    err << "kestrow: running as root, so the login window's browser runs without its sandbox "
           "(Chromium does not start it for root)"
        << Qt::endl;
}
