// SPDX-License-Identifier: GPL-3.0-or-later

// Start to ready: from the main window's construction until it shows and
// takes the buttons, for three information services: none configured (a
// fresh install), one whose port refuses connections, and one that takes the
// connection and never answers (the start-up gives up at its limit). Reports
// the median and the longest of each.
//
//   startup_bench [--rounds N]

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include "app/vantreldlg.h"
#include "bench/benchstats.h"
#include "net/netenvironment.h"
#include "settings/extsettings.h"
#include "tests/support/localsockets.h"

namespace
{

// Seconds from the window's construction until it is ready.
double StartToReady(const QString& serviceAddress)
{
    QTemporaryDir appDir;
    QDir::setCurrent(appDir.path());
    const QString folder = appDir.path() + QLatin1Char('/');
    InitNetwork(folder);
    if (!serviceAddress.isEmpty())
    {
        QFile settings(ExtSettingsPath(folder));
        settings.open(QIODevice::WriteOnly);
        settings.write(QStringLiteral("[信息服务]\n地址1=%1\n").arg(serviceAddress).toUtf8());
    }
    const auto start = BenchClock::now();
    CVantrelDlg window;
    QEventLoop loop;
    QObject::connect(&window, &CVantrelDlg::StartupDone, &loop, &QEventLoop::quit);
    window.OnInitDialog(appDir.path());
    if (window.Core().m_bReady != 1)
        loop.exec();
    return Seconds(BenchClock::now() - start);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says at every start that it cannot fade or
    // shape the start-up picture; the figures are all this prints.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    int rounds = 5;
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[2]));

    // Listens and never accepts: the system completes every connection and
    // no answer ever comes.
    int silentPort = 0;
    const SocketHandle silent = BoundLoopbackSocket(silentPort);
    ::listen(silent.get(), 128);
    const struct
    {
        const char* name;
        QString address;
    } cases[] = {
        {"no service configured", QString()},
        {"service refuses connections", RefusedAddress(QStringLiteral("/kestrow/start"))},
        {"service never answers",
         QStringLiteral("http://127.0.0.1:%1/kestrow/start").arg(silentPort)},
    };
    StartToReady(QString()); // the first window loads the fonts
    std::printf("start to ready, %d rounds each (limit for a silent service: %u ms)\n", rounds,
                CVantrelDlg::kStartupLimitMs);
    for (const auto& c : cases)
    {
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i)
            times.push_back(StartToReady(c.address));
        std::printf("  %-30s median %7.3f s   longest %7.3f s\n", c.name, Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
    return 0;
}
