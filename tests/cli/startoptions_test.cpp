// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/startoptions.h"

#include <gtest/gtest.h>

#include "cli/helptext.h"

namespace
{

// Table-driven checks of how a command line becomes start options and of what the help text lists.
// Each row's words go through Arguments, which puts the program name first as in argv, then
// through ReadStartOptions, and the fields that come back are compared with the row. A refused
// command line is recognised by a non-empty strProblem, whatever its wording. The help test works
// on the text alone, cut in two at its "Examples:" line.
QStringList Arguments(std::initializer_list<const char*> words)
{
    QStringList arguments{QStringLiteral("kestrow")};
    for (const char* word : words)
        arguments.append(QString::fromUtf8(word));
    return arguments;
}

TEST(ReadStartOptions, FindsTheProgramsOwnOptionsAmongTheOthers)
{
    struct Case
    {
        // The word arrays live as long as cases because the rows are aggregate-initialised in
        // place; rows copied into a std::vector would keep lists that point at dead arrays.
        std::initializer_list<const char*> words;
        bool help;
        bool version;
        bool headless;
        // "" stands for no folder: QString compares null and empty as equal, so either form of an
        // unset strHome matches.
        const char* home;
        bool problem;
    } cases[] = {
        {{}, false, false, false, "", false},
        {{"--help"}, true, false, false, "", false},
        {{"-h"}, true, false, false, "", false},
        {{"--version"}, false, true, false, "", false},
        {{"--headless", "--list-only", "http://shop1.taobao.com/"}, false, false, true, "", false},
        {{"--home", "/tmp/k", "--headless", "--help"}, true, false, true, "/tmp/k", false},
        {{"--home=/tmp/k"}, false, false, false, "/tmp/k", false},
        // Qt's own options and an address are left to the window.
        {{"-platform", "offscreen", "http://shop1.taobao.com/"}, false, false, false, "", false},
        {{"--home"}, false, false, false, "", true},
        {{"--home="}, false, false, false, "", true},
    };
    for (const Case& c : cases)
    {
        const QStringList arguments = Arguments(c.words);
        const ST_STARTOPTIONS options = ReadStartOptions(arguments);
        EXPECT_EQ(options.bHelp, c.help) << arguments.join(u' ').toStdString();
        EXPECT_EQ(options.bVersion, c.version) << arguments.join(u' ').toStdString();
        EXPECT_EQ(options.bHeadless, c.headless) << arguments.join(u' ').toStdString();
        EXPECT_EQ(options.strHome, QString::fromUtf8(c.home)) << arguments.join(u' ').toStdString();
        EXPECT_EQ(options.strProblem.isEmpty(), !c.problem) << arguments.join(u' ').toStdString();
    }
}

// --lang names the language of one run; any other name is a usage problem.
TEST(ReadStartOptions, ReadsTheLanguageOfTheRun)
{
    const struct
    {
        std::initializer_list<const char*> words;
        // nullopt is expected both without --lang and after a refused name, so only the problem
        // column tells {"--headless"} from {"--lang", "fr"}.
        std::optional<UiLanguage> language;
        bool problem;
    } cases[] = {
        {{"--headless"}, std::nullopt, false},
        {{"--lang", "en", "--headless"}, UiLanguage::English, false},
        {{"--lang=zh"}, UiLanguage::Chinese, false},
        {{"--lang=EN"}, UiLanguage::English, false},
        {{"--lang", "fr"}, std::nullopt, true},
        {{"--lang"}, std::nullopt, true},
        {{"--lang="}, std::nullopt, true},
    };
    for (const auto& c : cases)
    {
        const QStringList arguments = Arguments(c.words);
        const ST_STARTOPTIONS options = ReadStartOptions(arguments);
        EXPECT_EQ(options.language, c.language) << arguments.join(u' ').toStdString();
        EXPECT_EQ(options.strProblem.isEmpty(), !c.problem) << arguments.join(u' ').toStdString();
    }
}

// Every headless option is listed, and shown in one example that starts the
// program's own headless front end.
TEST(HelpText, ListsEveryHeadlessOptionWithAnExample)
{
    for (const QString& program : {QStringLiteral("kestrow"), QStringLiteral("kestrow-cli")})
    {
        const QString help = HelpText(program);
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: %1 ").arg(program)));
        const QStringList lines = help.split(u'\n');
        // An example must start with the whole command, which for kestrow includes --headless.
        const QString command = program == u"kestrow" ? QStringLiteral("  kestrow --headless ")
                                                      : QStringLiteral("  kestrow-cli ");
        const auto examples = std::find(lines.begin(), lines.end(), QStringLiteral("Examples:"));
        // Both searches below use this position as a bound, so the test has to end here if the
        // heading is absent.
        ASSERT_NE(examples, lines.end()) << program.toStdString();
        for (const char* option : {"--list-only", "--items", "--save", "--today", "--videos",
                                   "--batch", "--new-only"})
        {
            const QString name = QString::fromUtf8(option);
            // Only lines above the examples count here, and the option must follow exactly six
            // spaces.
            EXPECT_TRUE(std::any_of(lines.begin(), examples,
                                    [&](const QString& line)
                                    { return line.startsWith(QStringLiteral("      ") + name); }))
                << program.toStdString() << ' ' << option;
            // The option has to come first after the command and be followed by a space: "
            // kestrow-cli --save DIR --batch FILE" would count for --save but not for --batch.
            EXPECT_TRUE(std::any_of(examples, lines.end(),
                                    [&](const QString& line)
                                    { return line.startsWith(command + name + u' '); }))
                << program.toStdString() << ' ' << option;
        }
        for (const char* option :
             {"--home DIR", "--lang zh|en", "KESTROW_LANG", "--help", "--version"})
            EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
        // Checks both ways: kestrow must list --headless, and kestrow-cli must not.
        EXPECT_EQ(help.contains(QStringLiteral("      --headless ")), program == u"kestrow");
        // Lines fit a terminal of 80 columns.
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 80) << line.toStdString();
    }
}

} // namespace
