#include "app/loginbrowser.h"

#include <QTextStream>

void PrepareLoginBrowser(QTextStream& err, uid_t euid)
{
    if (euid != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    err << "kestrow: running as root, so the login window's browser runs without its sandbox "
           "(Chromium does not start it for root)"
        << Qt::endl;
}
