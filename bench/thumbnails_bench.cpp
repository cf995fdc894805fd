// SPDX-License-Identifier: GPL-3.0-or-later

// The thumbnail layout of a list of 2 000 items whose small pictures come
// from a local server that delays every answer by 40 ms, reached through the
// proxy variable, with a cold cache. Reports the time from the click on
// "预览图" until every thumbnail is shown, the longest time the window thread
// was kept from its event loop meanwhile, and the memory the thumbnail
// layout added to the list layout.
//
//   thumbnails_bench [--items N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "app/mygridctrl.h"
#include "app/vantreldlg.h"
#include "core/controlids.h"
#include "list/gridrows.h"
#include "net/netenvironment.h"
#include "tests/support/testserver.h"

namespace
{

constexpr auto kLatency = std::chrono::milliseconds(40);

// The resident memory of the process, in MB.
double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// A small picture as listings carry them: 160 × 160 pixels of JPEG.
std::string SmallPicture(int item)
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(item % 360, 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes.toStdString();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int items = 2000;
    if (argc == 3 && std::string(argv[1]) == "--items")
        items = std::max(1, std::atoi(argv[2]));

    QTemporaryDir appDir;
    QDir::setCurrent(appDir.path());
    InitNetwork(appDir.path() + QLatin1Char('/'));
    TestHttpServer server;
    for (int item = 0; item < items; ++item)
    {
        const std::string picture = SmallPicture(item);
        server.Route("http://img.example/t/" + std::to_string(item) + ".jpg",
                     [picture](const httplib::Request& request, httplib::Response& response)
                     {
                         std::this_thread::sleep_for(kLatency);
                         TestHttpServer::Body(picture, "image/jpeg")(request, response);
                     });
    }
    qputenv("http_proxy", server.Url("").toUtf8());

    CVantrelDlg window;
    window.m_showMessage = [](const QString&) {};
    window.OnInitDialog(appDir.path());
    QEventLoop starting;
    QObject::connect(&window, &CVantrelDlg::StartupDone, &starting, &QEventLoop::quit);
    if (window.Core().m_bReady != 1)
        starting.exec();
    CVantrelCore& core = window.Core();
    for (int item = 0; item < items; ++item)
    {
        ST_PERLISTRECORD record;
        record.strTitle = QStringLiteral("宝贝 %1 秋冬新款").arg(item);
        record.strPicUrl = QStringLiteral("http://img.example/t/%1.jpg").arg(item);
        AddListRecord(core.m_itemList, record);
    }
    // The list layout, as a listing leaves it.
    window.ResetGrid();
    RefillGrid(core);
    QCoreApplication::processEvents();
    const double listMb = ResidentMb();

    // The window thread serves its event loop as the program's does; a timer
    // that should fire every millisecond measures its longest gap.
    QEventLoop serving;
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 gap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&]
                     {
                         gap = std::max(gap, sinceTick.restart());
                         if (!window.Jobs().JobsRunning())
                             serving.quit();
                     });
    tick.start(1);
    QElapsedTimer clock;
    clock.start();
    static_cast<QCheckBox*>(window.Control(IDC_PREVIEW))->click();
    serving.exec();
    QCoreApplication::processEvents();
    const double seconds = clock.nsecsElapsed() / 1e9;
    tick.stop();
    const double thumbnailMb = ResidentMb();

    int shown = 0;
    const QAbstractItemModel* cells = window.Grid().model();
    for (int row = 0; row < cells->rowCount(); ++row)
        for (int column = 0; column < cells->columnCount(); ++column)
            shown += cells->data(cells->index(row, column), Qt::DecorationRole).isNull() ? 0 : 1;
    std::printf("%d thumbnails at %lld ms a picture: all shown in %.1f s (%d shown; %.1f s "
                "is the floor of one fetch after another)\n",
                items, static_cast<long long>(kLatency.count()), seconds, shown,
                items * kLatency.count() / 1000.0);
    std::printf("longest time the window thread was kept from its event loop: %lld ms\n",
                static_cast<long long>(gap));
    std::printf("memory: list layout %.0f MB, thumbnail layout %.0f MB (+%.0f MB)\n", listMb,
                thumbnailMb, thumbnailMb - listMb);
    return 0;
}
