#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "cli/headless.h"

// kestrow-cli: the headless front end alone, for machines without a display
// or the widget libraries. It takes the options of kestrow --headless.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunHeadless(QCoreApplication::arguments(), out, err);
}
