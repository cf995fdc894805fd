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
        core.m_strAppDir = appDir.path() + QLatin1Char('/');
        core.m_bReady = 1;
        port.SetControlText(IDC_URL, QStringLiteral("http://shop2.taobao.com/"));
        core.OnGetList();
        port.WaitUntilHeld();
        EXPECT_EQ(core.m_nListState, JOB_IDLE);
        core.OnGetList(); // returns at once
        EXPECT_TRUE(core.JobsRunning());
        port.Release();
        core.WaitForJobs();
        EXPECT_EQ(core.m_itemList.Count(), 2);
    }
    EXPECT_EQ(server.Requests(listing), 1);
    qunsetenv("http_proxy");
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
    core->m_strAppDir = AppDir();
    core->m_nSite = kSiteTaobao;
    {
        std::lock_guard lock(m_core.m_settingsMutex);
        core->m_settings = m_core.m_settings;
    }
    AddListRecord(core->m_itemList, m_core.m_itemList.At(item));
    core->OnDownload();
    while (m_server.Requests("http://img.example/s.jpg") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    core.reset();
    // The server would have sent the picture after four seconds.
    EXPECT_FALSE(QFile::exists(SaveDir() + QStringLiteral("主图_1.jpg")));
    EXPECT_TRUE(QDir(SaveDir()).entryList(QDir::Files).isEmpty());
}

} // namespace
