// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// The usage lines of the program of that name ("kestrow" or "kestrow-cli").
QString UsageText(QStringView program);

// What --help prints: the usage, the options with an example of each
// headless one, the exit statuses, the environment and the files. The
// manual page is made from this text.
QString HelpText(QStringView program);

// What --version prints: the version text, as the About box shows it.
QString VersionLine();
