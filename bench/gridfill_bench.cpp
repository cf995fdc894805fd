// SPDX-License-Identifier: GPL-3.0-or-later

// The list job filling the window's grid against the same job headless:
// a shop of 100 listing pages with 40 items each, served locally through the
// proxy variable. Reports the wall time of both, their ratio, the processor
// time the window thread spent while its grid filled, and the longest time the
// window thread went without serving its event loop.
//
//   gridfill_bench [--rounds N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/mygridctrl.h"
#include "bench/benchstats.h"
#include "app/vantreldlg.h"
#include "core/controlids.h"
#include "net/netenvironment.h"
#include "tests/support/recordingport.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

namespace
{

constexpr int kPages = 100;
constexpr int kItemsPerPage = 40;
const QString kShop = QStringLiteral("http://shopbench.taobao.com/");

QString ListingPage(int page)
{
    QString text = QStringLiteral(
        "<html><script>var c = {nickName:'%E5%BA%97',};</script><ol><li>全部</li></ol>"
        "<div>排序：</div>");
    for (int i = 0; i < kItemsPerPage; ++i)
    {
        const int id = page * 1000 + i;
        text +=
            QStringLiteral(
                "<dl class=\"item \"><a href=\"http://item.taobao.com/item.htm?id=%1\"><img "
                "src=\"http://img.example/%1.jpg\"></a><a class=\"item-name\" href=\"x\">宝贝 %1 "
                "秋冬新款</a><span class=\"sale-num\">%2</span></dl>\r\n")
                .arg(id)
                .arg(i);
    }
    if (page < kPages)
        text += QStringLiteral("<a class=\"next\">下一页</a>");
    return text + QStringLiteral("</html>");
}

// Processor time the calling thread has used, in milliseconds.
double ThreadCpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 5;
    if (argc == 3 && std::string(argv[1]) == "--rounds")
        rounds = std::max(1, std::atoi(argv[2]));

    QTemporaryDir appDir;
    // The window's soft.dat belongs in the temporary folder, not where the
    // benchmark runs.
    InitNetwork(appDir.path() + QLatin1Char('/'));
    TestHttpServer server;
    for (int page = 1; page <= kPages; ++page)
        server.Route(
            "http://shopbench.taobao.com/?search=y&viewType=grid&pageNum=" + std::to_string(page),
            TestHttpServer::Body(Std(WideToGbk(ListingPage(page))), "text/html; charset=GBK"));
    qputenv("http_proxy", server.Url("").toUtf8());

    std::vector<double> headlessMs;
    std::vector<double> windowMs;
    std::vector<double> windowCpuMs;
    qint64 longestGapMs = 0;
    for (int round = 0; round < rounds; ++round)
    {
        {
            RecordingPort port;
            CVantrelCore core(port);
            CJobControl jobs(core);
            core.m_strAppDir = appDir.path() + QLatin1Char('/');
            core.m_bReady = 1;
            port.SetControlText(IDC_URL, kShop);
            QElapsedTimer clock;
            clock.start();
            jobs.OnGetList();
            jobs.WaitForJobs();
            headlessMs.push_back(clock.nsecsElapsed() / 1e6);
            if (core.m_itemList.Count() != kPages * kItemsPerPage)
                std::fprintf(stderr, "headless listing found %d items\n", core.m_itemList.Count());
        }
        {
            CVantrelDlg window;
            window.m_showMessage = [](const QString&) {};
            window.OnInitDialog(appDir.path());
            window.SetControlText(IDC_URL, kShop);
            // The window is painted once before the click: the first painting
            // of a new window is no part of filling its grid.
            QCoreApplication::processEvents();
            // The window thread serves its event loop as the program's does,
            // sleeping between events. A timer that should fire every
            // millisecond ends the loop once the job has ended; its longest
            // gap is the longest time the window thread was kept from its loop.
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
            const double cpuBefore = ThreadCpuMs();
            QElapsedTimer clock;
            clock.start();
            static_cast<QPushButton*>(window.Control(IDC_GETLIST))->click();
            serving.exec();
            QCoreApplication::processEvents();
            windowMs.push_back(clock.nsecsElapsed() / 1e6);
            windowCpuMs.push_back(ThreadCpuMs() - cpuBefore);
            tick.stop();
            longestGapMs = std::max(longestGapMs, gap);
            if (window.Grid().RowCount() != kPages * kItemsPerPage)
                std::fprintf(stderr, "window grid holds %d rows\n", window.Grid().RowCount());
        }
    }
    const double headless = Median(headlessMs);
    const double shown = Median(windowMs);
    std::printf("%d pages x %d items: headless %.0f ms, window %.0f ms (medians of %d), "
                "window/headless %.3f\n",
                kPages, kItemsPerPage, headless, shown, rounds, shown / headless);
    std::printf("window thread busy %.1f ms of the window's fill (median)\n", Median(windowCpuMs));
    std::printf("longest time the window thread was kept from its event loop: %lld ms\n",
                static_cast<long long>(longestGapMs));
    return 0;
}
