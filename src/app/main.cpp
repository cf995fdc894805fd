#include <QApplication>
#include <QDir>

#include "app/vantreldlg.h"
#include "net/netenvironment.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The program folder is the folder the program starts from; the shared
    // network state is set up there before any job thread runs.
    InitNetwork(QDir::currentPath() + QLatin1Char('/'));
    CVantrelDlg window;
    window.show();
    return app.exec();
}
