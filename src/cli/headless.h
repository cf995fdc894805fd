// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QTextStream>

// Exit statuses of the headless front end.
enum : int
{
    HEADLESS_DONE = 0,
    HEADLESS_PROBLEM = 1, // a job reported a problem or found nothing
    HEADLESS_USAGE = 2,
    HEADLESS_CHECK = 3, // a shop asks for a check that the login window must pass
    // A run stopped by a signal ends with 128 and the signal's number: 130
    // for SIGINT, 143 for SIGTERM.
    HEADLESS_SIGNALLED = 128,
};

class CVantrelCore;

// kestrow --headless [--home DIR] [--save DIR] [--items all|LIST] [--list-only] [--today]
// [--videos] ADDRESS
// kestrow --headless [--home DIR] [--save DIR] [--new-only] [--today] [--videos] --batch FILE
// Runs the list job on the address with the settings and switches of the
// program folder (--home DIR, else as the window chooses it), then prints
// the list or downloads the chosen items. --today reads the pages as shops serve them today for
// this run, whatever kestrow.ini says, and leaves the file as it is. arguments holds the whole
// command line, program first. --videos stores each item's main video as well, for this run.
int RunHeadless(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Readies the core of a headless run in the program folder appDir: the
// settings and switches the folder keeps, no download started by the list
// job itself, today's mode on for this run when bToday (--today), and the
// items' main videos stored for this run when bVideos (--videos).
void PrepareHeadlessCore(CVantrelCore& core, const QString& appDir, bool bToday,
                         bool bVideos = false);

// A check the shop asked for ends the run: the page to pass it on is
// printed for the window's login window. HEADLESS_CHECK, or HEADLESS_DONE
// when no check came.
int TellCheck(CVantrelCore& core, QTextStream& err);

// The item numbers of a LIST such as "1,3,5-9", in order; empty on a syntax error.
QList<int> ParseItemNumbers(const QString& list);
