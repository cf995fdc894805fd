// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "settings/uilanguage.h"

// What both programs read of the command line before anything else starts.
struct ST_STARTOPTIONS
{
    bool bHelp = false;                 // --help or -h
    bool bVersion = false;              // --version
    bool bHeadless = false;             // --headless
    QString strHome;                    // --home DIR or --home=DIR; empty when not given
    std::optional<UiLanguage> language; // --lang zh|en or --lang=zh|en
    QString strProblem;                 // --home without a folder, --lang without a language
};

// Reads the options above out of the whole command line (program first);
// any other argument is left to the window or to the headless front end.
ST_STARTOPTIONS ReadStartOptions(const QStringList& arguments);

// The command line as the process received it, before any application
// object exists.
QStringList ProgramArguments(int argc, char* argv[]);

// Answers a command line that ends the program of that name ("kestrow" or
// "kestrow-cli") before it starts: the help or the version to out (status
// 0), or a --home without a folder to err (status 2). Empty when the
// program goes on.
std::optional<int> AnswerWithoutStarting(const ST_STARTOPTIONS& options, QStringView program,
                                         QTextStream& out, QTextStream& err);

// Chooses the program folder by the command line and the environment and
// makes it when missing. On failure the folder is empty and problem says why.
struct ST_OPENEDFOLDER
{
    QString strFolder; // ending with "/"
    QString strProblem;
};
ST_OPENEDFOLDER OpenProgramFolder(const QString& homeOption);
