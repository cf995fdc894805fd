// SPDX-License-Identifier: GPL-3.0-or-later

#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include "app/dlgwebopen.h"
#include "app/loginbrowser.h"
#include "app/vantreldlg.h"
#include "cli/headless.h"
#include "cli/mallocarenas.h"
#include "cli/startoptions.h"
#include "core/uitranslation.h"
#include "net/netenvironment.h"
#include "settings/programoptions.h"

int main(int argc, char* argv[])
{
    LimitMallocArenas();
    // The name places the per-user data folder (~/.local/share/kestrow),
    // which kestrow-cli shares, and names the program to the desktop.
    QCoreApplication::setApplicationName(QStringLiteral("kestrow"));
    const ST_STARTOPTIONS options = ReadStartOptions(ProgramArguments(argc, argv));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const std::optional<int> status = AnswerWithoutStarting(options, u"kestrow", out, err))
        return *status;
    if (options.bHeadless)
    {
        // No window and no display: the jobs run on the command line.
        QCoreApplication app(argc, argv);
        return RunHeadless(QCoreApplication::arguments(), out, err);
    }
    // The folder is found before the application starts: its kestrow.ini
    // holds the language, which the login window's browser takes on at once.
    const ST_OPENEDFOLDER folder = OpenProgramFolder(options.strHome);
    const UiLanguage language = ChooseUiLanguage(
        options.language, qEnvironmentVariable("KESTROW_LANG"),
        folder.strFolder.isEmpty() ? UiLanguage::Chinese
                                   : ReadProgramOptions(folder.strFolder).uiLanguage);
    PrepareLoginBrowser(err, language);
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrow"));
    const CUiTranslation translation(language);
    if (folder.strFolder.isEmpty())
    {
        err << folder.strProblem << Qt::endl;
        QMessageBox::critical(
            nullptr, QStringLiteral("Kestrow"),
            QCoreApplication::translate("Main", "程序目录无法使用：\n%1").arg(folder.strProblem));
        return HEADLESS_USAGE;
    }
    // The shared network state is set up in the program folder before any
    // job thread runs.
    InitNetwork(folder.strFolder);
    CVantrelDlg window;
    window.m_openLoginWindow = [&window](const QString& startAddress, const QString& title)
    { OpenLoginWindow(startAddress, window.Core().m_strAppDir, &window, title); };
    window.OnInitDialog(folder.strFolder);
    return app.exec();
}
