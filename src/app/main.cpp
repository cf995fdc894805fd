#include <QApplication>

#include "app/vantreldlg.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CVantrelDlg window;
    window.show();
    return app.exec();
}
