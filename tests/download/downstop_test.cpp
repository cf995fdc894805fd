// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downstop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <QDir>

#include "tests/download/downloadtestfixture.h"
#include "tests/support/aria2daemon.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"

namespace
{

const QString kTaobaoData = QStringLiteral("h5api.m.taobao.com");
const QString kTmallData = QStringLiteral("h5api.m.tmall.com");
const QString kItemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");

QString Picture(int item, int n)
{
    return QStringLiteral("https://img.alicdn.com/i/900%1_%2.jpg").arg(item).arg(n);
}

QByteArray Pictures(int item, int count)
{
    QStringList images;
    for (int n = 1; n <= count; ++n)
        images.append(QStringLiteral("\"%1\"").arg(Picture(item, n)));
    return DataServiceStandIn::Success(
        kItemCall, QStringLiteral("1.0"),
        QStringLiteral(R"({"item":{"images":[%1]}})").arg(images.join(u',')).toUtf8());
}

QByteArray Refusal(const QString& ret, const QString& url = {})
{
    return QStringLiteral(R"({"api":"%1","v":"1.0","ret":["%2"],"data":{"url":"%3"}})")
        .arg(kItemCall, ret, url)
        .toUtf8();
}

// What ends a job whose later items are read ahead, while its second item's
// pictures are stored and its third item's data call waits out a cool-down.
enum class Ending
{
    Login,   // the fourth item's data call wants a login
    Check,   // it asks for a check
    Unsaved, // the second item's pictures under way cannot be stored
    Daemon,  // the daemon the pictures go to is gone
};

// A shop of today of four items read on three threads: the first item is
// stored whole, then the second one's four pictures are queued (three under
// way at once), the third item's data call is refused as too many (a
// cool-down of 15 minutes follows) and the fourth item, on the other data
// host, is read beside it.
class DownStopTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_core.m_bTodayPages = true;
        m_core.m_settings.downSet[kSiteTaobao].nThreads = 3;
        SaveSet().nAlbumMode = 0; // a folder per item
        SaveSet().wFlags = SAVE_MAINONLY;
        m_port.SetControlText(IDC_SAVEPATH, SaveDir());
        for (int item = 1; item <= 4; ++item)
        {
            const QString host =
                item == 4 ? QStringLiteral("detail.tmall.com") : QStringLiteral("item.taobao.com");
            m_items.append(
                AddItem(QStringLiteral("https://%1/item.htm?id=900%2").arg(host).arg(item),
                        QStringLiteral("宝贝%1").arg(item)));
        }
        ServePictures(1, 1);
        ServePictures(4, 1);
        m_taobao.Serve(kItemCall, QStringLiteral("1.0"),
                       [this](const QJsonObject& data)
                       {
                           const QString id = data.value(u"id").toString();
                           if (id == u"9001")
                               return Pictures(1, 1);
                           if (id == u"9002")
                               return Pictures(2, 4);
                           ++m_nThirdCalls;
                           if (m_pDaemon != nullptr)
                               m_pDaemon->Kill();
                           Signal(m_bThirdCalled);
                           return Refusal(QStringLiteral("FAIL_SYS_TRAFFIC_LIMIT::被挤爆啦"));
                       });
    }
    void TearDown() override
    {
        SetHostPace({});
        DownloadTest::TearDown();
    }

    // The pace of every call anew, no host cooling down yet.
    static void PaceAnew()
    {
        ST_PACE pace = QuickPaceValues();
        pace.firstCoolDown = std::chrono::minutes(15);
        SetHostPace(pace);
    }

    void ServePictures(int item, int count)
    {
        for (int n = 1; n <= count; ++n)
            m_https.Server().Route(Picture(item, n).toStdString(),
                                   TestHttpServer::Body(std::string(2000, 'p'), "image/jpeg"));
    }

    void Signal(bool& flag)
    {
        {
            std::lock_guard lock(m_mutex);
            flag = true;
        }
        m_changed.notify_all();
    }
    // Waits for the flag; the bound only keeps a broken job from holding
    // the server for ever.
    void WaitFor(const bool& flag)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(30), [&flag] { return flag; });
    }
    void WaitForStop()
    {
        for (int n = 0; n < 3000 && m_core.m_nDownState != DOWN_STOP; ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // The second item's pictures: the first three are under way together
    // and end once the job was stopped, or, when they cannot be stored or
    // the daemon goes, once the third item's call was refused.
    void HoldSecondItem(Ending ending)
    {
        for (int n = 1; n <= 4; ++n)
            m_https.Server().Route(
                Picture(2, n).toStdString(),
                [this, ending](const httplib::Request& request, httplib::Response& response)
                {
                    Signal(m_bSecondUnderWay);
                    if (ending == Ending::Unsaved || ending == Ending::Daemon)
                        WaitFor(m_bThirdCalled);
                    else
                        WaitForStop();
                    TestHttpServer::Body(std::string(2000, 'q'), "image/jpeg")(request, response);
                });
    }

    // The fourth item's call comes once the second item's pictures are
    // under way; a login or check it meets comes once the third item's call
    // was refused too, so that its cool-down is pending when the job stops
    // (the third item's call waits its turn at the pace of its host, which
    // a loaded machine can stretch past the second item's start).
    void ServeFourthItem(Ending ending)
    {
        m_tmall.Serve(kItemCall, QStringLiteral("1.0"),
                      [this, ending](const QJsonObject&)
                      {
                          WaitFor(m_bSecondUnderWay);
                          if (ending == Ending::Login || ending == Ending::Check)
                              WaitFor(m_bThirdCalled);
                          switch (ending)
                          {
                          case Ending::Login:
                              return Refusal(
                                  QStringLiteral("FAIL_SYS_SESSION_EXPIRED::Session过期"));
                          case Ending::Check:
                              return Refusal(
                                  QStringLiteral("FAIL_SYS_USER_VALIDATE"),
                                  QStringLiteral("https://h5api.m.tmall.com/_____tmd_____/punish"));
                          default:
                              return Pictures(4, 1);
                          }
                      });
    }

    HttpsShops m_https{m_appDir.path(), {kTaobaoData, kTmallData}};
    DataServiceStandIn m_taobao{m_https.Server(), kTaobaoData};
    DataServiceStandIn m_tmall{m_https.Server(), kTmallData};
    QList<int> m_items;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bSecondUnderWay = false; // guarded by m_mutex
    bool m_bThirdCalled = false;    // guarded by m_mutex
    std::atomic<int> m_nThirdCalls{0};
    // The daemon the job hands its pictures to, which the third item's call
    // ends; none: the pool stores them.
    Aria2Daemon* m_pDaemon = nullptr;
};

// A stop the job meets itself ends it as the user's stop does: no picture
// starts after it, the reader waiting out a cool-down gives up at once (the
// job ends long before the cool-down would, and the refused call is never
// made again), and the job's outcome names the reason.
TEST_F(DownStopTest, AStopMetWhileItemsAreReadAheadEndsTheWholeJob)
{
    const struct
    {
        const char* label;
        Ending ending;
        DownStop reason;
        QString phase; // of the end line
    } cases[] = {
        {"a login", Ending::Login, DownStop::Login, QStringLiteral("下载已终止")},
        {"a check", Ending::Check, DownStop::Check, QStringLiteral("下载已终止")},
        {"a picture that cannot be stored", Ending::Unsaved, DownStop::Disk,
         QStringLiteral("下载未完成")},
        {"the daemon gone", Ending::Daemon, DownStop::DaemonGone, QStringLiteral("下载已终止")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        PaceAnew();
        QDir(SaveDir()).removeRecursively();
        QDir().mkpath(SaveDir());
        {
            std::lock_guard lock(m_mutex);
            m_bSecondUnderWay = false;
            m_bThirdCalled = false;
        }
        m_nThirdCalls = 0;
        // The second item's pictures under way land where folders stand.
        for (int n = 1; c.ending == Ending::Unsaved && n <= 3; ++n)
            QDir().mkpath(SaveDir() + QStringLiteral("宝贝2/主图_%1.jpg").arg(n));
        // A daemon on this machine, trusting the shops' certificate, that
        // fetches three pictures at a time as the pool does.
        std::optional<Aria2Daemon> daemon;
        if (c.ending == Ending::Daemon)
        {
            daemon.emplace(QStringList{QStringLiteral("--ca-certificate=") +
                                           qEnvironmentVariable("CURL_CA_BUNDLE"),
                                       QStringLiteral("--max-concurrent-downloads=3")});
            ASSERT_TRUE(daemon->Ready());
            m_pDaemon = &*daemon;
            m_core.SetAria2Target({true, daemon->Address(), daemon->Secret(), QString()});
        }
        HoldSecondItem(c.ending);
        ServeFourthItem(c.ending);
        const int fourthBefore = m_https.Server().Requests(Picture(4, 1).toStdString());
        const int lastBefore = m_https.Server().Requests(Picture(2, 4).toStdString());

        m_port.SetSelectedItems(m_items);
        m_jobs.OnDownload();
        m_jobs.WaitForJobs();

        EXPECT_TRUE(QFile::exists(SaveDir() + QStringLiteral("宝贝1/pic.xaj")));
        EXPECT_EQ(m_https.Server().Requests(Picture(2, 4).toStdString()), lastBefore);
        EXPECT_EQ(m_https.Server().Requests(Picture(4, 1).toStdString()), fourthBefore);
        EXPECT_FALSE(QFile::exists(SaveDir() + QStringLiteral("宝贝2/pic.xaj")));
        EXPECT_EQ(m_nThirdCalls, 1);
        EXPECT_EQ(m_jobs.DownOutcome().eStop, c.reason);
        EXPECT_EQ(EndPhase(), c.phase);
        m_pDaemon = nullptr;
        m_core.SetAria2Target({});
    }
}

} // namespace
