// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headless.h"

#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cli/headlessbatch.h"
#include "cli/headlessport.h"
#include "cli/helptext.h"
#include "cli/startoptions.h"
#include "cli/stoponsignal.h"
#include "core/controlids.h"
#include "core/uitranslation.h"
#include "core/vantrelcore.h"
#include "jobs/jobcontrol.h"
#include "net/netenvironment.h"
#include "settings/datapace.h"
#include "settings/programoptions.h"

namespace
{

// The most download threads a run may have, as the settings allow.
constexpr int kMostThreads = 15;
// The download job counts its items in 16 bits.
constexpr int kMaxItemNumber = 65535;

// The program's name as the command line gives it, for the usage lines.
QString ProgramName(const QStringList& arguments)
{
    return QFileInfo(arguments.value(0)).fileName();
}

int Usage(QTextStream& err, const QString& program, const QString& problem)
{
    err << problem << '\n'
        << UsageText(program) << QStringLiteral("Try '%1 --help' for more.\n").arg(program);
    err.flush();
    return HEADLESS_USAGE;
}

// What the command line asks for.
struct ST_HEADLESSOPTIONS
{
    QString strProgram; // kestrow or kestrow-cli, for the usage lines
    QString strAddress;
    QString strHome;                // --home; empty when not given
    std::optional<QString> strSave; // --save
    QList<int> wanted;              // item numbers; empty: all
    bool bListOnly = false;
    std::optional<QString> strBatch;    // --batch FILE, in place of the address
    bool bNewOnly = false;              // --new-only
    bool bToday = false;                // --today
    bool bVideos = false;               // --videos
    int nThreads = 0;                   // --threads; 0: the slot's
    std::optional<UiLanguage> language; // --lang
    std::optional<DataPace> pace;       // --pace; none: the one kestrow.ini keeps
    // --aria2 with --aria2-secret-file and --aria2-dir: the daemon of this
    // run; none: the one kestrow.ini turns on, if any.
    std::optional<ST_ARIA2TARGET> aria2;
};

// The secret in the file, without the line break an editor leaves after it;
// empty when the file cannot be read.
std::optional<QString> ReadSecretFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString secret = QString::fromUtf8(file.read(4096));
    while (secret.endsWith(u'\n') || secret.endsWith(u'\r'))
        secret.chop(1);
    return secret;
}

// Reads the command line; on bad usage, the usage is printed and the result
// is empty.
std::optional<ST_HEADLESSOPTIONS> ParseOptions(const QStringList& arguments, QTextStream& err)
{
    QCommandLineParser parser;
    const QString program = ProgramName(arguments);
    const QCommandLineOption headless(QStringLiteral("headless"));
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption save(QStringLiteral("save"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption items(QStringLiteral("items"), QString(), QStringLiteral("LIST"),
                                   QStringLiteral("all"));
    const QCommandLineOption listOnly(QStringLiteral("list-only"));
    const QCommandLineOption today(QStringLiteral("today"));
    const QCommandLineOption videos(QStringLiteral("videos"));
    const QCommandLineOption threads(QStringLiteral("threads"), QString(), QStringLiteral("N"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("zh|en"));
    const QCommandLineOption pace(QStringLiteral("pace"), QString(),
                                  QStringLiteral("slow|normal|fast"));
    const QCommandLineOption aria2(QStringLiteral("aria2"), QString(), QStringLiteral("URL"));
    const QCommandLineOption aria2Secret(QStringLiteral("aria2-secret-file"), QString(),
                                         QStringLiteral("FILE"));
    const QCommandLineOption aria2Dir(QStringLiteral("aria2-dir"), QString(),
                                      QStringLiteral("DIR"));
    const QCommandLineOption batch(QStringLiteral("batch"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption newOnly(QStringLiteral("new-only"));
    parser.addOptions({headless, home, save, items, listOnly, today, videos, threads, lang, pace,
                       aria2, aria2Secret, aria2Dir, batch, newOnly});
    if (!parser.parse(arguments))
    {
        Usage(err, program, parser.errorText());
        return std::nullopt;
    }
    if (parser.isSet(batch) &&
        (!parser.positionalArguments().isEmpty() || parser.isSet(items) || parser.isSet(listOnly)))
    {
        Usage(err, program,
              QStringLiteral("--batch takes the place of ADDRESS, --items and --list-only"));
        return std::nullopt;
    }
    if (!parser.isSet(batch) && parser.positionalArguments().size() != 1)
    {
        Usage(err, program, QStringLiteral("one ADDRESS is needed"));
        return std::nullopt;
    }
    ST_HEADLESSOPTIONS options;
    options.strProgram = program;
    options.strAddress = parser.positionalArguments().value(0);
    if (parser.isSet(batch))
        options.strBatch = parser.value(batch);
    options.bNewOnly = parser.isSet(newOnly);
    options.strHome = parser.value(home);
    if (parser.isSet(save))
        options.strSave = parser.value(save);
    options.bListOnly = parser.isSet(listOnly);
    options.bToday = parser.isSet(today);
    options.bVideos = parser.isSet(videos);
    if (parser.isSet(threads))
    {
        bool bNumber = false;
        options.nThreads = parser.value(threads).toInt(&bNumber);
        if (!bNumber || options.nThreads < 1 || options.nThreads > kMostThreads)
        {
            Usage(err, program, QStringLiteral("--threads takes a number from 1 to 15"));
            return std::nullopt;
        }
    }
    if (parser.isSet(lang))
    {
        options.language = UiLanguageNamed(parser.value(lang));
        if (!options.language)
        {
            Usage(err, program, QStringLiteral("--lang takes zh or en"));
            return std::nullopt;
        }
    }
    if (parser.isSet(pace))
    {
        options.pace = DataPaceNamed(parser.value(pace));
        if (!options.pace)
        {
            Usage(err, program, QStringLiteral("--pace takes slow, normal or fast"));
            return std::nullopt;
        }
    }
    if (parser.isSet(aria2))
    {
        ST_ARIA2TARGET target{true, parser.value(aria2), QString(), parser.value(aria2Dir)};
        if (parser.isSet(aria2Secret))
        {
            const std::optional<QString> secret = ReadSecretFile(parser.value(aria2Secret));
            if (!secret)
            {
                Usage(err, program,
                      QStringLiteral("--aria2-secret-file: cannot read %1")
                          .arg(parser.value(aria2Secret)));
                return std::nullopt;
            }
            target.strSecret = *secret;
        }
        options.aria2 = target;
    }
    else if (parser.isSet(aria2Secret) || parser.isSet(aria2Dir))
    {
        Usage(err, program, QStringLiteral("--aria2-secret-file and --aria2-dir go with --aria2"));
        return std::nullopt;
    }
    if (const QString itemList = parser.value(items); itemList != QStringLiteral("all"))
    {
        options.wanted = ParseItemNumbers(itemList);
        if (options.wanted.isEmpty())
        {
            Usage(err, program, QStringLiteral("--items takes all or numbers such as 1,3,5-9"));
            return std::nullopt;
        }
    }
    return options;
}

// --save, or else the remembered save path, or else the current folder.
QString SavePath(const ST_HEADLESSOPTIONS& options, CVantrelCore& core)
{
    if (options.strSave)
        return *options.strSave;
    {
        std::lock_guard lock(core.m_settingsMutex);
        if (QString remembered = FieldText(core.m_settings.szPathHistory[0]); !remembered.isEmpty())
            return remembered;
    }
    return QDir::currentPath() + QLatin1Char('/');
}

bool IsTerminal(FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

} // namespace

QList<int> ParseItemNumbers(const QString& list)
{
    QList<int> numbers;
    std::vector<bool> taken(kMaxItemNumber + 1, false);
    for (const QString& piece : list.split(u','))
    {
        const QStringList bounds = piece.trimmed().split(u'-');
        bool firstOk = false;
        bool lastOk = false;
        const int first = bounds.value(0).toInt(&firstOk);
        const int last = bounds.size() == 2 ? bounds[1].toInt(&lastOk) : first;
        if (!firstOk || (bounds.size() == 2 && !lastOk) || bounds.size() > 2 || first < 1 ||
            last < first || last > kMaxItemNumber)
            return {};
        for (int n = first; n <= last; ++n)
        {
            if (!taken[static_cast<std::size_t>(n)])
                numbers.append(n);
            taken[static_cast<std::size_t>(n)] = true;
        }
    }
    return numbers;
}

int TellCheck(CVantrelCore& core, QTextStream& err)
{
    const QString check = core.m_strCheckAddress.Get();
    if (check.isEmpty())
        return HEADLESS_DONE;
    err << QCoreApplication::translate("Headless",
                                       "请在窗口的登录菜单里打开以下页面完成验证，然后再次运行：")
        << '\n'
        << check << Qt::endl;
    return HEADLESS_CHECK;
}

namespace
{

// A list cut short was handled as far as it was read, and is a problem
// still.
int CountCutList(const CVantrelCore& core, int status)
{
    return status == HEADLESS_DONE && core.m_bListCut ? HEADLESS_PROBLEM : status;
}

// Prints one line per listed item.
int PrintList(CVantrelCore& core, const CHeadlessPort& port, QTextStream& out, QTextStream& err)
{
    const auto rows = port.Rows();
    for (const CHeadlessPort::Row& row : rows)
    {
        const ST_PERLISTRECORD& record = core.m_itemList.At(row.position);
        out << QStringLiteral("%1").arg(row.number, 4, 10, QLatin1Char('0')) << '\t'
            << record.strTitle << '\t' << record.strUrl << '\n';
    }
    out.flush();
    err.flush();
    return rows.empty() || port.MessageCount() > 0 ? HEADLESS_PROBLEM : HEADLESS_DONE;
}

// A download job that could not start, found nothing selected, was stopped
// by what it met (a login, a check, a site refusing, the daemon, the disk),
// or left an item or a picture behind, is a problem; so is one that stored
// nothing, unless its items were only written into download managers'
// lists. The user's stop is told by its signal.
int DownloadStatus(const ST_DOWNOUTCOME& outcome)
{
    if (outcome.LeftAProblem())
        return HEADLESS_PROBLEM;
    return outcome.nQueuedItems == 0 && !outcome.bListsOnly ? HEADLESS_PROBLEM : HEADLESS_DONE;
}

// Downloads the wanted items of the list (all of them when none is named).
int Download(const ST_HEADLESSOPTIONS& options, CVantrelCore& core, CJobControl& jobs,
             CHeadlessPort& port, const CStopOnSignal& interrupts, QTextStream& err)
{
    const auto rows = port.Rows();
    if (rows.empty() || port.MessageCount() > 0)
    {
        err.flush();
        return HEADLESS_PROBLEM;
    }
    QList<int> selected;
    for (const int number : options.wanted)
    {
        if (number > static_cast<int>(rows.size()))
            return Usage(err, options.strProgram,
                         QStringLiteral("the list has no item %1").arg(number));
        selected.append(rows[static_cast<size_t>(number - 1)].position);
    }
    if (options.wanted.isEmpty())
    {
        for (const CHeadlessPort::Row& row : rows)
            selected.append(row.position);
    }
    port.SelectItems(selected);
    port.SetControlText(IDC_SAVEPATH, SavePath(options, core));
    jobs.OnDownload();
    // A signal that came while the job started finds it now.
    if (interrupts.Signal() != 0)
        jobs.RequestStop();
    jobs.WaitForJobs();
    port.EndProgress();
    const ST_DOWNOUTCOME outcome = jobs.DownOutcome();
    if (outcome.nUnstored > 0)
        err << outcome.nUnstored << " pictures could not be stored\n";
    err.flush();
    return DownloadStatus(outcome);
}

} // namespace

void PrepareHeadlessCore(CVantrelCore& core, const QString& appDir, bool bToday, bool bVideos)
{
    core.m_strAppDir = appDir;
    core.m_bAutoDownload = false;
    core.LoadSettings();
    // After the settings, which bring the mode kestrow.ini keeps; --today
    // holds for this run only and is not saved. Today's fetches send the
    // login browser's identity.
    if (bToday)
    {
        core.m_bTodayPages = true;
        SetFetchAgent(ReadProgramOptions(appDir).strUserAgent);
    }
    // --videos, too, holds for this run only.
    if (bVideos)
        core.m_bMainVideos = true;
}

int RunHeadless(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const std::optional<ST_HEADLESSOPTIONS> options = ParseOptions(arguments, err);
    if (!options)
        return HEADLESS_USAGE;

    const ST_OPENEDFOLDER folder = OpenProgramFolder(options->strHome);
    if (folder.strFolder.isEmpty())
    {
        err << folder.strProblem << '\n';
        err.flush();
        return HEADLESS_USAGE;
    }
    const QString& appDir = folder.strFolder;
    const CUiTranslation translation(ChooseUiLanguage(options->language,
                                                      qEnvironmentVariable("KESTROW_LANG"),
                                                      ReadProgramOptions(appDir).uiLanguage));
    InitNetwork(appDir);
    CHeadlessPort port(err, IsTerminal(stderr));
    CVantrelCore core(port);
    CJobControl jobs(core);
    PrepareHeadlessCore(core, appDir, options->bToday, options->bVideos);
    if (options->aria2)
        core.SetAria2Target(*options->aria2);
    if (options->pace)
        core.SetDataPace(*options->pace);
    core.m_nRunThreads = options->nThreads;
    core.m_bNewOnly = options->bNewOnly;
    port.SetControlText(IDC_URL, options->strAddress);
    core.m_bReady = 1;
    if (options->strBatch)
        return RunBatch({*options->strBatch, SavePath(*options, core)}, core, jobs, port, out, err);
    // SIGINT and SIGTERM stop the jobs as the stop button does, and the run
    // ends once they have cleaned up.
    const CStopOnSignal interrupts([&jobs] { jobs.RequestStop(); });
    const auto signalled = [&interrupts] { return HEADLESS_SIGNALLED + interrupts.Signal(); };
    jobs.OnGetList();
    if (interrupts.Signal() != 0)
        jobs.RequestStop();
    jobs.WaitForJobs();
    if (const int status = TellCheck(core, err); status != HEADLESS_DONE)
        return status;

    if (options->bListOnly)
    {
        const int status = CountCutList(core, PrintList(core, port, out, err));
        return interrupts.Signal() != 0 ? signalled() : status;
    }
    if (interrupts.Signal() != 0)
        return signalled();
    const int status = Download(*options, core, jobs, port, interrupts, err);
    if (interrupts.Signal() != 0)
        return signalled();
    const int checked = TellCheck(core, err);
    return checked != HEADLESS_DONE ? checked : CountCutList(core, status);
}
