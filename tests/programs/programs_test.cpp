// SPDX-License-Identifier: GPL-3.0-or-later

// The programs as a user starts them: separate processes, each with a home
// folder of its own and no settings of the machine's user.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "cli/helptext.h"
#include "core/versiontext.h"
#include "tests/list/listtestfixture.h"
#include "tests/support/filebytes.h"
#include "tests/support/filemode.h"

namespace
{

const QString kShop = QStringLiteral("http://shop3.taobao.com/");

struct Program
{
    const char* name;
    QString path;
};

std::vector<Program> Programs()
{
    std::vector<Program> programs{{"kestrow-cli", QStringLiteral(KESTROW_CLI_PROGRAM)}};
#ifdef KESTROW_WINDOW_PROGRAM
    programs.push_back({"kestrow", QStringLiteral(KESTROW_WINDOW_PROGRAM)});
#endif
    return programs;
}

class ProgramsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Home()));
        ServeGbkPage();
    }

    QString Home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString DataFolder() const { return Home() + QStringLiteral("/.local/share/kestrow"); }

    // A shop of two items, reached through the proxy variable.
    void ServeGbkPage()
    {
        m_server.Route(
            "http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
            TestHttpServer::Body(
                Std(WideToGbk(ListingPage(
                    {{QStringLiteral("31"), QStringLiteral("围巾"), QStringLiteral("5")},
                     {QStringLiteral("32"), QStringLiteral("手套"), QStringLiteral("6")}},
                    false))),
                "text/html; charset=GBK"));
    }

    // The environment of a desktop session of a new user, without a display:
    // the per-user folders follow HOME.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
              "XDG_RUNTIME_DIR", "KESTROW_HOME", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), Home());
        environment.insert(QStringLiteral("http_proxy"), m_server.Url(""));
        return environment;
    }

    // Runs the program to its end in the folder; returns its exit status,
    // or -1 when it crashed or did not end within a minute.
    int Run(const QString& program, const QStringList& arguments, const QString& folder,
            const QProcessEnvironment& environment)
    {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_out = QString::fromUtf8(process.readAllStandardOutput());
        m_err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    int ListShop(const QStringList& options, const QString& folder,
                 const QProcessEnvironment& environment)
    {
        return Run(QStringLiteral(KESTROW_CLI_PROGRAM),
                   options + QStringList{QStringLiteral("--list-only"), kShop}, folder,
                   environment);
    }

    // What the home folder itself holds, apart from hidden folders.
    QStringList VisibleInHome() const
    {
        return QDir(Home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    TestHttpServer m_server;
    QString m_out;
    QString m_err;
};

TEST_F(ProgramsTest, HelpAndVersionNeedNoDisplay)
{
    for (const Program& program : Programs())
    {
        const QString name = QString::fromLatin1(program.name);
        EXPECT_EQ(Run(program.path, {QStringLiteral("--help")}, Home(), Environment()), 0)
            << program.name;
        EXPECT_EQ(m_out, HelpText(name)) << program.name;
        EXPECT_EQ(Run(program.path, {QStringLiteral("--version")}, Home(), Environment()), 0);
        EXPECT_EQ(m_out, kVersionText.toString() + u'\n') << program.name;
        EXPECT_EQ(Run(program.path, {QStringLiteral("--home")}, Home(), Environment()), 2);
        EXPECT_TRUE(m_err.contains(QStringLiteral("Usage: %1 ").arg(name))) << program.name;
    }
    // Nothing is written for any of them.
    EXPECT_TRUE(QDir(Home()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(ProgramsTest, AFreshStartKeepsItsFilesInThePerUserDataFolder)
{
    EXPECT_EQ(ListShop({}, Home(), Environment()), 0) << m_err.toStdString();
    EXPECT_EQ(m_out, QStringLiteral("0001\t围巾\thttp://item.taobao.com/item.htm?id=31\n"
                                    "0002\t手套\thttp://item.taobao.com/item.htm?id=32\n"));
    EXPECT_TRUE(VisibleInHome().isEmpty()) << VisibleInHome().join(u' ').toStdString();
    EXPECT_EQ(FileMode(DataFolder()), 0700u);
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("/soft.dat")));

#ifdef KESTROW_WINDOW_PROGRAM
    // The window, started from the home folder as a desktop menu starts it,
    // finds the same folder and writes its settings there.
    QFile::remove(DataFolder() + QStringLiteral("/soft.dat"));
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess window;
    window.setWorkingDirectory(Home());
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(KESTROW_WINDOW_PROGRAM), QStringList{});
    ASSERT_TRUE(window.waitForStarted());
    for (int wait = 0; wait < 600 && !QFile::exists(DataFolder() + QStringLiteral("/soft.dat")) &&
                       window.state() == QProcess::Running;
         ++wait)
        QThread::msleep(50);
    // Still running once the window is up: it started without a fault.
    EXPECT_FALSE(window.waitForFinished(1500)) << window.readAllStandardError().toStdString();
    window.terminate();
    window.waitForFinished();
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("/soft.dat")));
    EXPECT_TRUE(VisibleInHome().isEmpty()) << VisibleInHome().join(u' ').toStdString();
#endif
}

TEST_F(ProgramsTest, TheNamedFolderThenAPortableFolderAreTakenBeforeTheDataFolder)
{
    const QString named = m_dir.filePath(QStringLiteral("named"));
    const QString variable = m_dir.filePath(QStringLiteral("variable"));
    QProcessEnvironment withVariable = Environment();
    withVariable.insert(QStringLiteral("KESTROW_HOME"), variable);

    EXPECT_EQ(ListShop({QStringLiteral("--home"), named}, Home(), withVariable), 0);
    EXPECT_TRUE(QFile::exists(named + QStringLiteral("/soft.dat")));
    EXPECT_FALSE(QFile::exists(variable));

    EXPECT_EQ(ListShop({}, Home(), withVariable), 0);
    EXPECT_TRUE(QFile::exists(variable + QStringLiteral("/soft.dat")));

    // A folder used so far keeps its settings: the run reads and writes the
    // soft.dat it finds where it starts.
    EXPECT_EQ(ListShop({}, named, Environment()), 0);
    EXPECT_FALSE(QFile::exists(DataFolder()));
    EXPECT_TRUE(VisibleInHome().isEmpty());

    // A program folder that cannot be made ends the run before any request.
    WriteBytes(m_dir.filePath(QStringLiteral("file")), "x");
    const int requests = m_server.Requests();
    EXPECT_EQ(ListShop({QStringLiteral("--home"), m_dir.filePath(QStringLiteral("file"))}, Home(),
                       Environment()),
              2);
    EXPECT_TRUE(m_err.contains(QStringLiteral("program folder"))) << m_err.toStdString();
    EXPECT_EQ(m_server.Requests(), requests);
}

} // namespace
