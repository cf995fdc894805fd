// SPDX-License-Identifier: GPL-3.0-or-later

#include <chrono>
#include <future>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "app/dlgbatch.h"
#include "app/menucommands.h"
#include "app/vantrelmenu.h"
#include "net/hostpacing.h"
#include "net/urlsource.h"
#include "settings/programoptions.h"
#include "tests/app/windowtestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"

namespace
{

struct ShopItem
{
    QString id;
    QString title;
};

// The window with batches of shops in the older forms: shopN.taobao.com
// lists its items on one page, and each item has a main picture and a
// description picture. The folder opener records the phase line each time a
// shop's download ends ("下载完成后打开保存路径" is on).
class WindowBatchTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetBatchPause(0);
        m_window.m_openUrl = [this](const QUrl&)
        {
            m_phaseLines.append(static_cast<QLabel*>(m_window.Control(IDC_STATE1))->text());
            return true;
        };
        {
            std::lock_guard lock(m_window.Core().m_settingsMutex);
            m_window.Core().m_settings.saveSet[kSiteTaobao].wFlags |= SAVE_OPENFOLDER;
        }
        m_window.SetControlText(IDC_SAVEPATH, m_save.path());
    }

    void SetBatchPause(int pauseMs)
    {
        ST_PROGRAMOPTIONS options = ReadProgramOptions(AppDir());
        options.nBatchPauseMs = pauseMs;
        options.nBatchJitterMs = 0;
        ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    }
    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }

    void ServeShop(int shop, const QString& nick, const std::vector<ShopItem>& items)
    {
        std::vector<ListingItem> listed;
        for (const ShopItem& item : items)
        {
            listed.push_back({item.id, item.title, QStringLiteral("1")});
            ServeGbk(m_server, "http://item.taobao.com/item.htm?id=" + item.id.toStdString(),
                     QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/%1.js\"}"
                                    "</script><ul id=\"J_UlThumb\"><li><img "
                                    "src=\"http://img.example/%1m.jpg_60x60.jpg\"></li></ul>"
                                    "</html>")
                         .arg(item.id));
            ServeGbk(m_server, "http://dsc.example/" + item.id.toStdString() + ".js",
                     QStringLiteral("var desc='<img src=\"http://img.example/%1d.jpg\">';")
                         .arg(item.id));
            for (const char* kind : {"m", "d"})
            {
                const std::string picture =
                    "http://img.example/" + item.id.toStdString() + kind + ".jpg";
                m_server.Route(picture, TestHttpServer::Body(picture, "image/jpeg"));
            }
        }
        ServeGbk(m_server, ListingAddress(shop),
                 ListingPage(listed, false, QStringLiteral("'%1'").arg(nick)));
    }
    static std::string ListingAddress(int shop)
    {
        return "http://shop" + std::to_string(shop) +
               ".taobao.com/?search=y&viewType=grid&pageNum=1";
    }

    // Opens the dialog from the settings pop-up.
    CDlgBatch& OpenDialog()
    {
        m_window.Menu().Action(ID_BATCH)->trigger();
        EXPECT_NE(m_window.BatchDialog(), nullptr);
        return *m_window.BatchDialog();
    }
    static QPlainTextEdit* Edit(const CDlgBatch& dialog, int id)
    {
        return static_cast<QPlainTextEdit*>(dialog.Control(id));
    }
    static void Click(const CDlgBatch& dialog, int id)
    {
        static_cast<QPushButton*>(dialog.Control(id))->click();
    }
    // Starts the batch of the addresses from the dialog.
    CDlgBatch& StartBatch(const QString& addresses)
    {
        CDlgBatch& dialog = OpenDialog();
        Edit(dialog, CDlgBatch::IDC_LIST)->setPlainText(addresses);
        Click(dialog, CDlgBatch::IDC_START);
        EXPECT_TRUE(m_window.BatchRunning());
        return dialog;
    }
    void AwaitBatchEnd()
    {
        ASSERT_TRUE(ServeUntil([this] { return !m_window.BatchRunning(); }));
        // The end reaches the window through its event queue.
        QCoreApplication::processEvents();
    }
    QString BatchLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("batch.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir m_save;
    QStringList m_phaseLines;
};

// The pop-up's entry opens the dialog on the list kept in the program
// folder; the list the dialog starts is kept there for the next time.
TEST_F(WindowBatchTest, TheDialogOpensFromThePopupOnTheListKeptInTheProgramFolder)
{
    QFile kept(m_dir.filePath(QStringLiteral("batch.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("\xEF\xBB\xBFhttp://shop3.taobao.com/\n");
    kept.close();
    QAction* entry = m_window.Menu().Action(ID_BATCH);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("批量下载…"));
    CDlgBatch& dialog = OpenDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Edit(dialog, CDlgBatch::IDC_LIST)->toPlainText(),
              QStringLiteral("http://shop3.taobao.com/\n"));

    Edit(dialog, CDlgBatch::IDC_LIST)->setPlainText(QStringLiteral("not a shop"));
    dialog.hide();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a shop\n"));
    kept.close();
    // Opened again, it is the same dialog with the same list.
    EXPECT_EQ(&OpenDialog(), &dialog);
    Click(dialog, CDlgBatch::IDC_START);
    AwaitBatchEnd();
    EXPECT_EQ(Edit(dialog, CDlgBatch::IDC_SUMMARY)->toPlainText(),
              QStringLiteral("第1行 not a shop：不是店铺、宝贝或货源地址"));
}

// A batch of two shops lists and downloads each one, the phase line naming
// the shop among the shops; the summary shows in the dialog and goes into
// batch.log.
TEST_F(WindowBatchTest, ABatchOfTwoShopsRunsToItsEndWithItsSummary)
{
    ServeShop(3, QStringLiteral("alpha"),
              {{QStringLiteral("31"), QStringLiteral("围巾")},
               {QStringLiteral("32"), QStringLiteral("手套")}});
    ServeShop(4, QStringLiteral("beta"), {{QStringLiteral("41"), QStringLiteral("帽子")}});
    CDlgBatch& dialog =
        StartBatch(QStringLiteral("http://shop3.taobao.com/\n# later\nhttp://shop4.taobao.com/\n"));
    EXPECT_FALSE(dialog.Control(CDlgBatch::IDC_START)->isEnabled());
    EXPECT_TRUE(dialog.Control(CDlgBatch::IDC_STOP)->isEnabled());
    AwaitBatchEnd();

    ASSERT_EQ(m_phaseLines.size(), 2) << m_phaseLines.join(u'|').toStdString();
    EXPECT_TRUE(m_phaseLines[0].startsWith(QStringLiteral("第1/2个店铺 ")))
        << m_phaseLines[0].toStdString();
    EXPECT_TRUE(m_phaseLines[1].startsWith(QStringLiteral("第2/2个店铺 ")))
        << m_phaseLines[1].toStdString();
    const QStringList summary = {
        QStringLiteral("第1行 http://shop3.taobao.com/：列出2个图集，保存2个图集、4张图片，0个"
                       "图集失败"),
        QStringLiteral("第3行 http://shop4.taobao.com/：列出1个图集，保存1个图集、2张图片，0个"
                       "图集失败"),
    };
    EXPECT_EQ(Edit(dialog, CDlgBatch::IDC_SUMMARY)->toPlainText(), summary.join(u'\n'));
    EXPECT_TRUE(BatchLog().contains(summary.join(u'\n'))) << BatchLog().toStdString();
    EXPECT_TRUE(QFile::exists(m_save.filePath(QStringLiteral("beta/首页女装/帽子/描述_1.jpg"))));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
    // The list job of a shop of one item leaves its download to the batch:
    // the item is read once.
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=41"), 1);
    EXPECT_TRUE(m_window.Core().m_bAutoDownload);
    // The phase line is the job's own again, and the dialog takes a new batch.
    EXPECT_FALSE(static_cast<QLabel*>(m_window.Control(IDC_STATE1))->text().startsWith(u'第'));
    EXPECT_TRUE(dialog.Control(CDlgBatch::IDC_START)->isEnabled());
    EXPECT_FALSE(dialog.Control(CDlgBatch::IDC_STOP)->isEnabled());
}

// With "只下载新宝贝" the batch reads no item whose done record an earlier
// batch stored; the switch holds for the batch alone.
TEST_F(WindowBatchTest, OnlyNewReadsNoItemStoredBefore)
{
    ServeShop(3, QStringLiteral("alpha"), {{QStringLiteral("31"), QStringLiteral("围巾")}});
    for (const bool bNewOnly : {false, true})
    {
        CDlgBatch& dialog = OpenDialog();
        static_cast<QCheckBox*>(dialog.Control(CDlgBatch::IDC_NEWONLY))->setChecked(bNewOnly);
        Edit(dialog, CDlgBatch::IDC_LIST)->setPlainText(QStringLiteral("http://shop3.taobao.com/"));
        Click(dialog, CDlgBatch::IDC_START);
        AwaitBatchEnd();
        EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=31"), 1) << bNewOnly;
        EXPECT_FALSE(m_window.Core().m_bNewOnly);
    }
    EXPECT_EQ(
        Edit(*m_window.BatchDialog(), CDlgBatch::IDC_SUMMARY)->toPlainText(),
        QStringLiteral("第1行 http://shop3.taobao.com/：列出1个图集，保存0个图集、0张图片，0个"
                       "图集失败"));
}

// While a single run's job runs, start tells the user and starts no batch.
TEST_F(WindowBatchTest, StartWaitsForTheRunningJob)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    m_server.Route(ListingAddress(5),
                   [released](const httplib::Request& request, httplib::Response& response)
                   {
                       released.wait_for(std::chrono::seconds(20));
                       TestHttpServer::Body("<html></html>")(request, response);
                   });
    m_window.SetControlText(IDC_URL, QStringLiteral("http://shop5.taobao.com/"));
    ClickJobButton(IDC_GETLIST);
    ASSERT_TRUE(ServeUntil([this] { return m_server.Requests(ListingAddress(5)) > 0; }));
    CDlgBatch& dialog = OpenDialog();
    Edit(dialog, CDlgBatch::IDC_LIST)->setPlainText(QStringLiteral("http://shop3.taobao.com/"));
    Click(dialog, CDlgBatch::IDC_START);
    EXPECT_FALSE(m_window.BatchRunning());
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("请先停止正在运行的任务。")});
    EXPECT_TRUE(dialog.Control(CDlgBatch::IDC_START)->isEnabled());
    release.set_value();
    ASSERT_TRUE(ServeUntil([this] { return !m_window.Jobs().JobsRunning(); }));
    EXPECT_EQ(m_server.Requests(ListingAddress(3)), 0);
}

// In the pause before the second shop, which would last an hour, a stop
// from the window's job button or the dialog's stop ends the batch at once;
// the second shop is never asked for.
TEST_F(WindowBatchTest, AStopInThePauseBetweenShopsEndsTheBatchAtOnce)
{
    SetBatchPause(3600000);
    ServeShop(3, QStringLiteral("alpha"), {{QStringLiteral("31"), QStringLiteral("围巾")}});
    ServeShop(4, QStringLiteral("beta"), {{QStringLiteral("41"), QStringLiteral("帽子")}});
    const struct
    {
        const char* name;
        bool bWindowButton;
    } stops[] = {{"the window's button", true}, {"the dialog's stop", false}};
    for (const auto& stop : stops)
    {
        QTemporaryDir save;
        m_window.SetControlText(IDC_SAVEPATH, save.path());
        m_phaseLines.clear();
        CDlgBatch& dialog =
            StartBatch(QStringLiteral("http://shop3.taobao.com/\nhttp://shop4.taobao.com/\n"));
        // The first shop's download has ended: the batch waits for the next.
        ASSERT_TRUE(ServeUntil([this] { return !m_phaseLines.isEmpty(); })) << stop.name;
        ASSERT_TRUE(ServeUntil([this] { return !m_window.Jobs().JobsRunning(); })) << stop.name;
        if (stop.bWindowButton)
            ClickJobButton(IDC_GETLIST);
        else
            Click(dialog, CDlgBatch::IDC_STOP);
        AwaitBatchEnd();
        EXPECT_TRUE(Edit(dialog, CDlgBatch::IDC_SUMMARY)
                        ->toPlainText()
                        .endsWith(QStringLiteral("第2行 http://shop4.taobao.com/：未开始")))
            << stop.name;
        EXPECT_EQ(m_server.Requests(ListingAddress(4)), 0) << stop.name;
        // The button stopped the batch and started no list of its own.
        EXPECT_FALSE(m_window.Jobs().JobsRunning()) << stop.name;
    }
}

// Closing the window while a batch waits for its next shop asks first: "no"
// leaves the batch waiting, "yes" ends it and closes the window.
TEST_F(WindowBatchTest, ClosingDuringABatchAsksFirst)
{
    SetBatchPause(3600000);
    ServeShop(3, QStringLiteral("alpha"), {{QStringLiteral("31"), QStringLiteral("围巾")}});
    ServeShop(4, QStringLiteral("beta"), {{QStringLiteral("41"), QStringLiteral("帽子")}});
    StartBatch(QStringLiteral("http://shop3.taobao.com/\nhttp://shop4.taobao.com/\n"));
    ASSERT_TRUE(ServeUntil([this] { return !m_phaseLines.isEmpty(); }));
    ASSERT_TRUE(ServeUntil([this] { return !m_window.Jobs().JobsRunning(); }));
    const QString question = QStringLiteral("正在批量下载，确定要停止并退出吗？");
    for (const bool bYes : {false, true})
    {
        m_bAnswerYes = bYes;
        m_window.close();
        ASSERT_EQ(m_questions.size(), bYes ? 2 : 1);
        EXPECT_EQ(m_questions.last(), question);
        EXPECT_EQ(m_window.isVisible(), !bYes);
        EXPECT_EQ(m_window.BatchRunning(), !bYes);
    }
    EXPECT_EQ(m_server.Requests(ListingAddress(4)), 0);
}

// Two shops of today, one item each; the second shop's listing meets a
// check. The window opens the check's page in the login window, as for a
// single run; once it is passed there the batch goes on and reads both.
TEST_F(WindowBatchTest, ACheckOpensTheLoginWindowAndTheBatchGoesOn)
{
    const QString dataHost = QStringLiteral("h5api.m.taobao.com");
    HttpsShops https(m_dir.path(), {dataHost});
    ASSERT_TRUE(https.Error().isEmpty()) << https.Error().toStdString();
    DataServiceStandIn service(https.Server(), dataHost);
    for (const int shop : {8, 9})
        https.Server().Route(
            QStringLiteral("https://shop%1.taobao.com/?search=y&viewType=grid&pageNum=1")
                .arg(shop)
                .toStdString(),
            TestHttpServer::Body(QStringLiteral("<html><meta name=\"microscope-data\" "
                                                "content=\"shopId=%1;userid=%1%1;\"></html>")
                                     .arg(shop)
                                     .toStdString(),
                                 "text/html; charset=utf-8"));
    const QString list = QStringLiteral("mtop.taobao.shop.simple.fetch");
    service.Serve(
        list, QStringLiteral("1.0"),
        [=](const QJsonObject& data)
        {
            const QString shop = data.value(u"shopId").toString();
            return DataServiceStandIn::Success(
                list, QStringLiteral("1.0"),
                QStringLiteral(R"({"signInfoDTO":{"shopName":"店%1"},"itemInfoDTO":{"totalCnt":1,)"
                               R"("data":[{"itemId":%2,"title":"宝贝%1",)"
                               R"("itemUrl":"https://item.taobao.com/item.htm?id=%2"}]}})")
                    .arg(shop, shop + u'0')
                    .toUtf8());
        });
    const QString itemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
    service.Serve(itemCall, QStringLiteral("1.0"),
                  [=](const QJsonObject& data)
                  {
                      return DataServiceStandIn::Success(
                          itemCall, QStringLiteral("1.0"),
                          QStringLiteral(R"({"item":{"images":["//img.alicdn.com/%1.jpg"]}})")
                              .arg(data.value(u"id").toString())
                              .toUtf8());
                  });
    const QString descriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
    service.Serve(
        descriptionCall, QStringLiteral("7.0"),
        [=](const QJsonObject&)
        { return DataServiceStandIn::Success(descriptionCall, QStringLiteral("7.0"), "{}"); });
    for (const char* picture : {"https://img.alicdn.com/80.jpg", "https://img.alicdn.com/90.jpg"})
        https.Server().Route(picture, TestHttpServer::Body(picture, "image/jpeg"));
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=9");
    service.CheckCallsWith(R"("shopId":"9")", check);
    QStringList opened;
    m_window.m_openLoginWindow = [&opened](const QString& address, const QString&)
    {
        opened.append(address);
        // The user passes the check in the login window, whose cookies the
        // program's requests share.
        CUrlSource browser;
        browser.Fetch(ST_HTTPREQUEST(address, QString(), 20000), 0);
    };
    m_window.Core().m_bTodayPages = true;
    SharedHostPacing()->SetGaps(std::chrono::milliseconds(0), std::chrono::milliseconds(0));

    CDlgBatch& dialog =
        StartBatch(QStringLiteral("https://shop8.taobao.com/\nhttps://shop9.taobao.com/\n"));
    AwaitBatchEnd();
    EXPECT_EQ(opened, QStringList{check});
    EXPECT_EQ(
        Edit(dialog, CDlgBatch::IDC_SUMMARY)->toPlainText(),
        QStringLiteral("第1行 https://shop8.taobao.com/：列出1个图集，保存1个图集、1张图片，0个"
                       "图集失败\n"
                       "第2行 https://shop9.taobao.com/：列出1个图集，保存1个图集、1张图片，0个"
                       "图集失败"));
    EXPECT_TRUE(QFile::exists(m_save.filePath(QStringLiteral("店9/宝贝9/pic.xaj"))));
}

} // namespace
