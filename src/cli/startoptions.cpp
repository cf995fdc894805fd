// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/startoptions.h"

#include "cli/headless.h"
#include "cli/helptext.h"
#include "settings/programfolder.h"

// Settles what has to be known before an application object exists. ProgramArguments turns argv
// into strings, ReadStartOptions picks out its own options and passes over the rest, and
// AnswerWithoutStarting prints what ends the program at once. A bad value is only noted in
// strProblem while reading and reported later, so that help and version can win over it.
// OpenProgramFolder turns a --home value into a folder that exists or a problem text.
ST_STARTOPTIONS ReadStartOptions(const QStringList& arguments)
{
    ST_STARTOPTIONS options;
    const QString homeEquals = QStringLiteral("--home=");
    const QString langEquals = QStringLiteral("--lang=");
    bool homeGiven = false;
    std::optional<QString> langGiven;
    for (qsizetype i = 1; i < arguments.size(); ++i)
    {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h")
            options.bHelp = true;
        else if (argument == u"--version")
            options.bVersion = true;
        else if (argument == u"--headless")
            options.bHeadless = true;
        else if (argument.startsWith(homeEquals))
        {
            homeGiven = true;
            options.strHome = argument.mid(homeEquals.size());
        }
        else if (argument == u"--home")
        {
            homeGiven = true;
            // value gives an empty string past the end, so a --home that comes last ends up as a
            // problem; otherwise the next argument is taken whatever it is, even another option.
            options.strHome = arguments.value(++i);
        }
        else if (argument.startsWith(langEquals))
            langGiven = argument.mid(langEquals.size());
        else if (argument == u"--lang")
            langGiven = arguments.value(++i);
    }
    if (langGiven)
        options.language = UiLanguageNamed(*langGiven);
    // homeGiven tells an empty "--home=" from no --home at all, which is allowed.
    if (homeGiven && options.strHome.isEmpty())
        options.strProblem = QStringLiteral("--home needs a folder");
    else if (langGiven && !options.language)
        options.strProblem = QStringLiteral("--lang takes zh or en");
    return options;
}

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> AnswerWithoutStarting(const ST_STARTOPTIONS& options, QStringView program,
                                         QTextStream& out, QTextStream& err)
{
    // Tested before the problem, so "--help --home" prints the help and returns HEADLESS_DONE.
    if (options.bHelp || options.bVersion)
    {
        out << (options.bHelp ? HelpText(program) : VersionLine());
        out.flush();
        return HEADLESS_DONE;
    }
    if (!options.strProblem.isEmpty())
    {
        err << options.strProblem << '\n' << UsageText(program);
        err.flush();
        return HEADLESS_USAGE;
    }
    return std::nullopt;
}

ST_OPENEDFOLDER OpenProgramFolder(const QString& homeOption)
{
    const QString folder = ChooseProgramFolder(ProgramFolderPlaces(homeOption));
    if (const QString problem = MakeProgramFolder(folder); !problem.isEmpty())
        return {{},
                QStringLiteral("the program folder %1 cannot be used: %2").arg(folder, problem)};
    return {folder, {}};
}
