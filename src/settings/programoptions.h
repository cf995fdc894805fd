#pragma once

#include <QString>

// The program's own switches that have no place in soft.dat, whose layout
// stays as it is. They live in their own small INI file in the program
// folder, which only the program writes.
struct ST_PROGRAMOPTIONS
{
    // Read pages as the shops serve them today (https, scheme-less and lazy
    // addresses, script data) besides the forms of the older pages.
    bool bTodayPages = false;
};

QString ProgramOptionsPath(const QString& strAppDir);

// The options of the file; the defaults when it is missing or unreadable.
ST_PROGRAMOPTIONS ReadProgramOptions(const QString& strAppDir);

// Replaces the file; false when it could not be written.
bool SaveProgramOptions(const ST_PROGRAMOPTIONS& options, const QString& strAppDir);
