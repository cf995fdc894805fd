// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/helptext.h"

#include <QStringList>

#include "core/versiontext.h"

namespace
{

// Builds the texts for --help, --version and a usage error, for either of the two programs. The
// name passed in decides the wording: "kestrow-cli" gets the headless form, and any other name
// counts as the window program. HelpText starts with UsageText, runs the general options and the
// headless table through OptionText, which sets the columns, and ends with the examples and the
// fixed sections. Nothing is kept between calls, and each block ends its last line so that the
// next can be appended as it is.
bool IsWindowProgram(QStringView program)
{
    return program != u"kestrow-cli";
}

// How the headless front end is started: kestrow needs --headless,
// kestrow-cli is nothing else.
QString HeadlessCommand(QStringView program)
{
    return IsWindowProgram(program) ? QStringLiteral("kestrow --headless")
                                    : QStringLiteral("kestrow-cli");
}

// One option of the list: its name and its description, wrapped to fit
// 80 columns beside the names.
struct OptionLine
{
    const char* name;
    // UTF-8, broken by hand with \n; beside the names there is room for 59 columns, which is 80
    // less kOptionColumn. It has no line end of its own at the end, as OptionText adds that one.
    const char* description;
};

// Printed for both programs, in this order. The general options are not here, because HelpText
// adds them itself and leaves one out for kestrow-cli.
constexpr OptionLine kHeadlessOptions[] = {
    {"ADDRESS", "a Taobao or Tmall shop, a search, category or item in\n"
                "one, or a 1688 shop or offer: what it lists is taken"},
    {"--batch FILE", "in place of ADDRESS: list and download the address of\n"
                     "each line of FILE (UTF-8; blank lines and lines\n"
                     "starting with # are skipped), one shop after another\n"
                     "with a pause between two of the same site, and print a\n"
                     "line for each (also kept in batch.log); a check stops\n"
                     "the batch, and the next run of FILE goes on from there"},
    {"--new-only", "read no item whose folder holds its done record: only\n"
                   "new items cost a page; where the folder rules name no\n"
                   "folder by the item's title, every item is read"},
    {"--list-only", "print the listed items (number, title, address) and\n"
                    "download nothing"},
    {"--items LIST", "download the items of these numbers in the list, such\n"
                     "as 1,3,5-9; all (the default) takes every listed item"},
    {"--save DIR", "the save path, one folder per item under it (default:\n"
                   "the save path the window used last, else the current\n"
                   "folder)"},
    {"--today", "read the pages as shops serve them today (https\n"
                "addresses, script data) for this run, as the window's\n"
                "switch 读取新版页面 does for every run"},
    {"--videos", "store each item's main video as 视频_1.mp4 beside its\n"
                 "pictures in this run, as the window's switch\n"
                 "下载主图视频 does for every run"},
    {"--threads N", "download with N threads (1 to 15) in this run, in place\n"
                    "of the number the settings keep for the site"},
    {"--pace slow|normal|fast", "call a shop's host at most once every 6, 3 or 1.5 s\n"
                                "(plus up to as much again at random) in this run, in\n"
                                "place of the pace of the settings menu's 访问速度"},
    {"--aria2 URL", "hand the pictures to the aria2 daemon of this JSON-RPC\n"
                    "address (http://host:6800/jsonrpc) instead of storing\n"
                    "them; the done records wait for the daemon"},
    {"--aria2-secret-file FILE", "the daemon's RPC secret, read from FILE"},
    {"--aria2-dir DIR", "the save path as the daemon sees it, for a daemon on\n"
                        "another machine (default: the save path here)"},
};

// One example for each headless option, in the order of the list.
struct Example
{
    // What follows the command: HelpText puts HeadlessCommand in front, so one table serves both
    // programs.
    const char* arguments;
    const char* effect;
};

constexpr Example kExamples[] = {
    {"http://shop1.taobao.com/", "download every item the shop lists"},
    {"--batch shops.txt", "download every item of each shop in shops.txt"},
    {"--new-only --batch shops.txt", "download the items new in each shop since the last run"},
    {"--list-only http://shop1.taobao.com/", "print the shop's items, one line each"},
    {"--items 1,3,5-9 http://shop1.taobao.com/", "download items 1, 3 and 5 to 9 of the list"},
    {"--save ~/Pictures/shop http://shop1.taobao.com/", "download every item into ~/Pictures/shop"},
    {"--today https://shop1.taobao.com/", "download every item, read as the shop serves it today"},
    {"--videos --today https://shop1.taobao.com/", "download every item with its main video"},
    {"--threads 15 http://shop1.taobao.com/", "download every item with 15 threads"},
    {"--pace slow --today https://shop1.taobao.com/",
     "download every item, calling the shop's hosts slowly"},
    {"--aria2 http://nas:6800/jsonrpc http://shop1.taobao.com/",
     "hand every item's pictures to the aria2 daemon on nas"},
};

// The column where the descriptions and the effects of the examples start. The longest names that
// still fit beside their text, such as "--batch FILE", take 6 + 12 = 18 characters and leave three
// blanks.
constexpr int kOptionColumn = 21;

// Gives one option as a block that ends its own last line: the name, padding or a line break, then
// the description with its later lines indented. "-h, --help" gets a lead of two blanks, which
// puts its "--help" at column 6, under the "--" of the others.
QString OptionText(const OptionLine& option)
{
    const QString indent(kOptionColumn, u' ');
    const QString name = QString::fromUtf8(option.name);
    // Long options line up after the room of a short one ("-h, ").
    const QString lead = name.startsWith(u"--") ? QStringLiteral("      ") : QStringLiteral("  ");
    // A name too long for its column has its description on the next line.
    const QString head = lead + name;
    // The test is strict so that at least one blank parts name and description: "--batch FILE"
    // comes to 18 and is padded to 21, while "--aria2-dir DIR" comes to 6 + 15 = 21 and breaks the
    // line. The indent follows every \n of the description, so one at its very end would leave a
    // line of blanks.
    return (head.size() < kOptionColumn ? head.leftJustified(kOptionColumn)
                                        : head + u'\n' + indent) +
           QString::fromUtf8(option.description).replace(u'\n', u'\n' + indent) + u'\n';
}

} // namespace

// AnswerWithoutStarting also prints this after a problem, so it has to stand alone and end its
// last line. "Usage: " and "  or:  " are both 7 characters wide, which keeps the commands in one
// column.
QString UsageText(QStringView program)
{
    if (!IsWindowProgram(program))
        return QStringLiteral("Usage: kestrow-cli [--home DIR] [OPTION]... ADDRESS\n"
                              "  or:  kestrow-cli [--home DIR] [OPTION]... --batch FILE\n");
    return QStringLiteral("Usage: kestrow [--home DIR]\n"
                          "  or:  kestrow --headless [--home DIR] [OPTION]... ADDRESS\n"
                          "  or:  kestrow --headless [--home DIR] [OPTION]... --batch FILE\n");
}

// Appends the sections in the order in which they are printed. Each heading begins with \n, which
// makes the blank line before it, because the text so far has already ended its line.
QString HelpText(QStringView program)
{
    QString text = UsageText(program);
    if (IsWindowProgram(program))
    {
        text += QStringLiteral(
            "Stores the product pictures of Taobao, Tmall and 1688 shops, one folder per\n"
            "item, named by your rules. Without --headless it opens the window: paste a\n"
            "shop or item address, get the list, pick the items and download them. With\n"
            "--headless the same jobs run on the command line (kestrow-cli runs them\n"
            "where there is no display).\n");
    }
    else
    {
        text += QStringLiteral(
            "Stores the product pictures of Taobao, Tmall and 1688 shops, one folder per\n"
            "item, named by the rules the window set: lists the address, then downloads\n"
            "the chosen items. It runs the jobs of kestrow --headless and needs no display.\n");
    }
    text += QStringLiteral("\nOptions:\n");
    text += OptionText({"--home DIR", "keep the program's files (settings, cookies, cache,\n"
                                      "log.err) in DIR; see Files below"});
    text += OptionText({"--lang zh|en", "speak Chinese (zh) or English (en) in this run: the\n"
                                        "window, its messages and the status lines (default:\n"
                                        "the choice of the window's settings menu, Chinese\n"
                                        "until one is made); file names never change"});
    // Left out for kestrow-cli, which is headless anyway; ReadStartOptions still takes the option
    // from either program.
    if (IsWindowProgram(program))
        text += OptionText({"--headless", "run on the command line, without a window"});
    text += OptionText({"-h, --help", "print this help and exit"});
    text += OptionText({"--version", "print the version and exit"});
    text += QStringLiteral("\nHeadless options:\n");
    for (const OptionLine& option : kHeadlessOptions)
        text += OptionText(option);
    text += QStringLiteral("\nExamples:\n");
    for (const Example& example : kExamples)
    {
        // For kestrow-cli the batch example reads "  kestrow-cli --batch shops.txt", with its
        // effect on the next line after 21 blanks. The four texts go into one arg call, which
        // fills them in a single pass, so a "%1" inside an argument would stay as written.
        text += QStringLiteral("  %1 %2\n%3%4\n")
                    .arg(HeadlessCommand(program), QString::fromUtf8(example.arguments),
                         QString(kOptionColumn, u' '), QString::fromUtf8(example.effect));
    }
    // The statuses are written out here and not taken from constants such as HEADLESS_DONE and
    // HEADLESS_USAGE, so a change there has to be made here too. 130 and 143 follow the shell's
    // custom of 128 plus the signal number: SIGINT is 2 and SIGTERM is 15.
    text += QStringLiteral(
        "\nStatus texts and messages go to standard error; on a terminal the picture\n"
        "count of the current item shows as a bar.\n"
        "\nExit status:\n"
        "  0   the job is done (a batch: every address was read, new items or none)\n"
        "  1   a job reported a problem, found nothing, listed only part of a list, or\n"
        "      pictures could not be stored (a batch: for any line, or a line named no\n"
        "      address)\n"
        "  2   bad usage, or the program folder cannot be used\n"
        "  3   a shop asks for a check: open the address printed in the window's login\n"
        "      window, pass the check, and run again (with 不下载以前下载过的图片 the\n"
        "      download goes on where it stopped; a batch goes on at that shop)\n"
        "  130, 143  stopped by SIGINT or SIGTERM, as the stop button stops a job\n"
        "\nEnvironment:\n"
        "  KESTROW_HOME       the program folder, when --home names none\n"
        "  KESTROW_LANG       the language (zh or en), when --lang names none\n"
        "  http_proxy, https_proxy, all_proxy, no_proxy\n"
        "                     the proxy for the shops' pages and pictures\n"
        "  CURL_CA_BUNDLE     a file of certificate authorities to trust instead of the\n"
        "                     system's\n"
        "\nFiles:\n"
        "  The program folder is the folder --home or KESTROW_HOME names; else the\n"
        "  current folder when it already holds soft.dat (a portable folder); else\n"
        "  ~/.local/share/kestrow ($XDG_DATA_HOME/kestrow), readable by you alone.\n"
        "  It holds soft.dat (the settings the window sets: threads, naming rules,\n"
        "  histories), kestrow.ini, 下载器扩展设置.ini (site options), cookies.txt,\n"
        "  cache/, tmp/, browser/ (the login window's), log.err (the last page that\n"
        "  could not be read) and batch.log (the summary of each batch). Pictures go\n"
        "  under the save path.\n");
    return text;
}

// The line end is added here because AnswerWithoutStarting writes the string out as it is.
QString VersionLine()
{
    return kVersionText.toString() + u'\n';
}
