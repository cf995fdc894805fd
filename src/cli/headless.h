#pragma once

#include <QStringList>
#include <QTextStream>

// Exit statuses of the headless front end.
enum : int
{
    HEADLESS_DONE = 0,
    HEADLESS_PROBLEM = 1, // a job reported a problem or found nothing
    HEADLESS_USAGE = 2,
};

// kestrow --headless [--save DIR] [--items all|LIST] [--list-only] ADDRESS
// Runs the list job on the address with the program folder and soft.dat of
// the current folder, then prints the list or downloads the chosen items.
// arguments holds the whole command line, program first.
int RunHeadless(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The item numbers of a LIST such as "1,3,5-9", in order; empty on a syntax error.
QList<int> ParseItemNumbers(const QString& list);
