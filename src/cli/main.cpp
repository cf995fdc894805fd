// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QTextStream>

#include "cli/headless.h"
#include "cli/mallocarenas.h"
#include "cli/startoptions.h"

// kestrow-cli: the headless front end alone, for machines without a display
// or the widget libraries. It takes the options of kestrow --headless.
int main(int argc, char* argv[])
{
    LimitMallocArenas();
    // The name places the per-user data folder, which kestrow shares.
    QCoreApplication::setApplicationName(QStringLiteral("kestrow"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const ST_STARTOPTIONS options = ReadStartOptions(ProgramArguments(argc, argv));
    if (const std::optional<int> status = AnswerWithoutStarting(options, u"kestrow-cli", out, err))
        return *status;
    QCoreApplication app(argc, argv);
    return RunHeadless(QCoreApplication::arguments(), out, err);
}
