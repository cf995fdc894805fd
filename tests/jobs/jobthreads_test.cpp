// SPDX-License-Identifier: GPL-3.0-or-later

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "tests/download/downloadtestfixture.h"
#include "tests/list/listtestfixture.h"

namespace
{

// A window whose address box answers the list job's last reading of it only
// when the test lets it, as a busy window thread would.
class SlowAddressPort : public RecordingPort
{
public:
    QString ControlText(int id) override
    {
        if (id == IDC_URL && ++m_nAddressReads == 2)
        {
            std::unique_lock lock(m_mutex);
            m_bWaiting = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_bReleased; });
        }
        return RecordingPort::ControlText(id);
    }

    void WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_bWaiting; });
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_bReleased = true;
        m_changed.notify_all();
    }

private:
    std::atomic<int> m_nAddressReads{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bWaiting = false;
    bool m_bReleased = false;
};

// The list job reads the address box once more after it went back to idle;
// a click on 1004 at that moment must neither wait for the job (the window
// thread would wait for a job that waits for the window) nor start another.
TEST(JobThreads, AClickWhileTheListJobFinishesNeitherWaitsNorStartsAnother)
{
    QTemporaryDir appDir;
    InitNetwork(appDir.path() + QLatin1Char('/'));
    TestHttpServer server;
    qputenv("http_proxy", server.Url("").toUtf8());
    const std::string listing = "http://shop2.taobao.com/?search=y&viewType=grid&pageNum=1";
    ServeGbk(server, listing,
             ListingPage({{QStringLiteral("21"), QStringLiteral("甲"), QStringLiteral("1")},
                          {QStringLiteral("22"), QStringLiteral("乙"), QStringLiteral("1")}},
                         false));
    SlowAddressPort port;
    {
        CVantrelCore core(port);
        CJobControl jobs(core);
        core.m_strAppDir = appDir.path() + QLatin1Char('/');
        core.m_bReady = 1;
        port.SetControlText(IDC_URL, QStringLiteral("http://shop2.taobao.com/"));
        jobs.OnGetList();
        port.WaitUntilHeld();
        EXPECT_EQ(core.m_nListState, JOB_IDLE);
        jobs.OnGetList(); // returns at once
        EXPECT_TRUE(jobs.JobsRunning());
        port.Release();
        jobs.WaitForJobs();
        EXPECT_EQ(core.m_itemList.Count(), 2);
    }
    EXPECT_EQ(server.Requests(listing), 1);
    qunsetenv("http_proxy");
}

// Holds the job thread that shows a status text inside that call until the
// test lets it go, as a window thread busy elsewhere would.
class StatusGate
{
public:
    StatusGate(RecordingPort& port, int id, const QString& text)
    {
        port.OnTextSet(
            [this, id, text](int shownId, const QString& shown)
            {
                if (shownId != id || shown != text)
                    return;
                std::unique_lock lock(m_mutex);
                m_bHeld = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_bReleased; });
            });
    }
    bool WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_bHeld; });
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_bReleased = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    bool m_bReleased = false;
};

// One job is held while the other job's button is pressed: a new list would
// free the records the download reads, and a download would read a list that
// is still being filled, so the press starts nothing. The list job's own
// start of a download for a one-item list still runs.
TEST_F(DownloadTest, AJobButtonStartsNothingWhileTheOtherJobIsAlive)
{
    const std::string listing = "http://shop4.taobao.com/?search=y&viewType=grid&pageNum=1";
    ServeGbk(
        listing,
        ListingPage({{QStringLiteral("41"), QStringLiteral("甲"), QStringLiteral("1")}}, false));
    for (const char* id : {"41", "42", "43"})
    {
        ServeGbk(
            std::string("http://item.taobao.com/item.htm?id=") + id,
            QStringLiteral("<html><script>c={descUrl:\"http://dsc.example/d.js\"}</script><ul "
                           "id=\"J_UlThumb\"><li><img src=\"http://img.example/%1.jpg_60x60.jpg\">"
                           "</li></ul></html>")
                .arg(QLatin1String(id)));
        m_server.Route(std::string("http://img.example/") + id + ".jpg",
                       TestHttpServer::Body("picture", "image/jpeg"));
    }
    SaveSet().wFlags = SAVE_MAINONLY;
    m_port.SetControlText(IDC_SAVEPATH, m_saveDir.path());

    // The download job by its button, held as it begins item 1 of 2.
    AddItem(QStringLiteral("http://item.taobao.com/item.htm?id=42"), QStringLiteral("乙"));
    AddItem(QStringLiteral("http://item.taobao.com/item.htm?id=43"), QStringLiteral("丙"));
    m_port.SetSelectedItems({0, 1});
    {
        StatusGate gate(m_port, IDC_STATE1, QStringLiteral("正在下载第1/2个图集"));
        m_jobs.OnDownload();
        ASSERT_TRUE(gate.WaitUntilHeld());
        m_port.SetControlText(IDC_URL, QStringLiteral("http://shop4.taobao.com/"));
        m_jobs.OnGetList();
        EXPECT_EQ(m_core.m_nListState, JOB_IDLE);
        EXPECT_EQ(m_core.m_itemList.Count(), 2);
        gate.Release();
        m_jobs.WaitForJobs();
        m_port.OnTextSet({});
    }
    EXPECT_EQ(m_server.Requests(listing), 0);
    EXPECT_EQ(m_server.Requests("http://img.example/43.jpg"), 1);

    // The list job, held as it begins: the download button starts nothing;
    // the one item it finds then downloads by itself, held in turn while the
    // list button is pressed.
    {
        StatusGate listGate(m_port, IDC_STATE1, QStringLiteral("正在获取相册列表，请稍等..."));
        m_jobs.OnGetList();
        ASSERT_TRUE(listGate.WaitUntilHeld());
        m_jobs.OnDownload();
        EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
        StatusGate downGate(m_port, IDC_STATE1, QStringLiteral("正在下载第1/1个图集"));
        listGate.Release();
        ASSERT_TRUE(downGate.WaitUntilHeld());
        m_jobs.OnGetList();
        EXPECT_EQ(m_core.m_nListState, JOB_IDLE);
        EXPECT_EQ(m_core.m_itemList.Count(), 1);
        downGate.Release();
        m_jobs.WaitForJobs();
        m_port.OnTextSet({});
    }
    EXPECT_EQ(m_server.Requests(listing), 1);
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=41"), 1);
    EXPECT_EQ(m_server.Requests("http://img.example/41.jpg"), 1);
}

// Closing while a picture's server has stopped sending: the fetch gives up at
// once instead of waiting out its time-outs, and leaves no file.
TEST_F(DownloadTest, ClosingDuringAStalledDownloadEndsAtOnce)
{
    m_core.m_settings.downSet[kSiteTaobao].nTimeout = 600;
    const int item =
        AddItem(QStringLiteral("http://item.taobao.com/item.htm?id=5"), QStringLiteral("stalled"));
    ServeGbk("http://item.taobao.com/item.htm?id=5",
             QStringLiteral("<html><script>c={descUrl:\"http://dsc.example/5.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img "
                            "src=\"http://img.example/s.jpg_60x60.jpg\"></li></ul></html>"));
    m_server.Route("http://img.example/s.jpg",
                   TestHttpServer::Stalling(std::string(5000, 's'), 10, std::chrono::seconds(4)));
    SaveSet().wFlags = SAVE_MAINONLY;
    m_port.SetSelectedItems({item});
    m_port.SetControlText(IDC_SAVEPATH, m_saveDir.path());

    auto core = std::make_unique<CVantrelCore>(m_port);
    auto jobs = std::make_unique<CJobControl>(*core);
    core->m_strAppDir = AppDir();
    core->m_nSite = kSiteTaobao;
    {
        std::lock_guard lock(m_core.m_settingsMutex);
        core->m_settings = m_core.m_settings;
    }
    AddListRecord(core->m_itemList, m_core.m_itemList.At(item));
    jobs->OnDownload();
    while (m_server.Requests("http://img.example/s.jpg") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    jobs.reset();
    // The server would have sent the picture after four seconds.
    EXPECT_FALSE(QFile::exists(SaveDir() + QStringLiteral("主图_1.jpg")));
    EXPECT_TRUE(QDir(SaveDir()).entryList(QDir::Files).isEmpty());
}

} // namespace
