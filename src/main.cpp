#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include "app/dlgwebopen.h"
#include "app/loginbrowser.h"
#include "app/qttranslations.h"
#include "app/vantreldlg.h"
#include "cli/headless.h"
#include "net/netenvironment.h"

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--headless") == 0)
        {
            // No window and no display: the jobs run on the command line.
            QCoreApplication app(argc, argv);
            QTextStream out(stdout);
            QTextStream err(stderr);
            return RunHeadless(QCoreApplication::arguments(), out, err);
        }
    }
    QTextStream err(stderr);
    PrepareLoginBrowser(err);
    QApplication app(argc, argv);
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations();
    // The program folder is the folder the program starts from; the shared
    // network state is set up there before any job thread runs.
    InitNetwork(QDir::currentPath() + QLatin1Char('/'));
    CVantrelDlg window;
    window.m_openLoginWindow = [&window](const QString& startAddress)
    { OpenLoginWindow(startAddress, window.Core().m_strAppDir, &window); };
    window.OnInitDialog();
    return app.exec();
}
