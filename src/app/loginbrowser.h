// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <unistd.h>

#include "settings/uilanguage.h"

class QTextStream;

// Readies the process for the login window's browser (Chromium); called
// before the application object exists. The browser's own pages speak the
// window's language. The browser's sandbox stays on, but
// Chromium refuses to start with it for the root user: the browser then runs
// without it, and one line on err says so.
void PrepareLoginBrowser(QTextStream& err, UiLanguage language, uid_t euid = ::geteuid());
