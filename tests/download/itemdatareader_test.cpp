// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemdatareader.h"

#include <chrono>
#include <thread>

#include <QCryptographicHash>
#include <QDir>

#include "tests/download/downloadtestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"
#include "net/urlsource.h"
#include "text/codepage.h"
#include "text/dataanswers.h"

namespace
{

const QString kDataHost = QStringLiteral("h5api.m.taobao.com");
const QString kItemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
const QString kDescriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
const QString kItem = QStringLiteral("https://item.taobao.com/item.htm?id=680735409296");

// The bytes a picture is served with: its own, from its address.
std::string PictureBytes(const QString& address)
{
    return std::string("\xFF\xD8\xFF\xE0", 4) +
           QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256)
               .toHex()
               .toStdString();
}

// An item of today in today's mode: its page names nothing, its data calls
// answer what the real service answered for it, and its pictures come from
// the picture hosts, all over https.
class ItemDataReaderTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_core.m_bTodayPages = true;
        m_port.SetControlText(IDC_SAVEPATH, SaveDir());
        AddItem(kItem, QStringLiteral("包包"));
        m_itemData = ReadRealPage(QStringLiteral("taobao-itemdata-2024-1.json"));
        m_description = ReadRealPage(QStringLiteral("taobao-descdata-2024-1.json"));
        m_service.Serve(kItemCall, QStringLiteral("1.0"),
                        [this](const QJsonObject&) { return m_itemData; });
        m_service.Serve(kDescriptionCall, QStringLiteral("7.0"),
                        [this](const QJsonObject&) { return m_description; });
        for (const ST_ITEMPICTURE& picture : ReadItemPictures(m_itemData, true))
            ServePicture(picture.strAddress);
        for (const QString& address : ReadDescriptionPictures(m_description))
            ServePicture(address);
    }

    void ServePicture(const QString& address)
    {
        m_https.Server().Route(address.toStdString(),
                               TestHttpServer::Body(PictureBytes(address), "image/jpeg"));
    }

    void Download()
    {
        m_port.SetSelectedItems({0});
        m_jobs.OnDownload();
        m_jobs.WaitForJobs();
    }

    QStringList Pictures() const
    {
        return QDir(SaveDir()).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")},
                                         QDir::Files, QDir::Name);
    }

    // A shop of today of count items, 9001 to 900count ("宝贝1"...), each
    // with two main pictures and one in its description, in a folder per
    // item named by its title; returns the items' positions.
    QList<int> AddShopOfToday(int count)
    {
        SaveSet().nAlbumMode = 0;
        QList<int> items;
        for (int n = 1; n <= count; ++n)
        {
            const QString id = QStringLiteral("900%1").arg(n);
            items.append(AddItem(QStringLiteral("https://item.taobao.com/item.htm?id=") + id,
                                 QStringLiteral("宝贝%1").arg(n)));
            for (const QString& picture :
                 {QStringLiteral("i/%1_1.jpg"), QStringLiteral("i/%1_2.jpg"),
                  QStringLiteral("d/%1.jpg")})
                ServePicture(QStringLiteral("https://img.alicdn.com/") + picture.arg(id));
        }
        m_service.Serve(
            kItemCall, QStringLiteral("1.0"),
            [](const QJsonObject& data)
            {
                const QString id = data.value(u"id").toString();
                return DataServiceStandIn::Success(
                    kItemCall, QStringLiteral("1.0"),
                    QStringLiteral(R"({"item":{"images":["//img.alicdn.com/i/%1_1.jpg",)"
                                   R"("//img.alicdn.com/i/%1_2.jpg"]}})")
                        .arg(id)
                        .toUtf8());
            });
        m_service.Serve(kDescriptionCall, QStringLiteral("7.0"),
                        [](const QJsonObject& data)
                        {
                            const QString id = data.value(u"id").toString();
                            return DataServiceStandIn::Success(
                                kDescriptionCall, QStringLiteral("7.0"),
                                QStringLiteral(R"({"pcDescContent":"<p><img src=\"https://img.)"
                                               R"(alicdn.com/d/%1.jpg\"></p>"})")
                                    .arg(id)
                                    .toUtf8());
                        });
        return items;
    }

    // Every picture of the shop's first count items stored byte for byte,
    // with the item's done record.
    void ExpectShopStored(int count) const
    {
        for (int n = 1; n <= count; ++n)
        {
            SCOPED_TRACE(n);
            const QString id = QStringLiteral("900%1").arg(n);
            const QString folder = SaveDir() + QStringLiteral("宝贝%1/").arg(n);
            const struct
            {
                QString name;
                QString address;
            } files[] = {
                {QStringLiteral("主图_1.jpg"), QStringLiteral("https://img.alicdn.com/i/%1_1.jpg")},
                {QStringLiteral("主图_2.jpg"), QStringLiteral("https://img.alicdn.com/i/%1_2.jpg")},
                {QStringLiteral("描述_1.jpg"), QStringLiteral("https://img.alicdn.com/d/%1.jpg")},
            };
            for (const auto& file : files)
                EXPECT_EQ(ReadBytes(folder + file.name),
                          QByteArray::fromStdString(PictureBytes(file.address.arg(id))))
                    << file.name.toStdString();
            EXPECT_TRUE(QFile::exists(folder + QStringLiteral("pic.xaj")));
        }
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_appDir.path(), {kDataHost}};
    DataServiceStandIn m_service{m_https.Server(), kDataHost};
    QByteArray m_itemData;
    QByteArray m_description;
};

// The main pictures and the description's come from the data calls, every
// one stored byte for byte under its name; the page is never asked for.
TEST_F(ItemDataReaderTest, AnItemOfTodayIsStoredFromItsDataCalls)
{
    Download();
    const QStringList pictures = Pictures();
    ASSERT_EQ(pictures.size(), 5 + 71) << pictures.join(u' ').toStdString();
    EXPECT_TRUE(pictures.contains(QStringLiteral("主图_1.jpg")));
    EXPECT_TRUE(pictures.contains(QStringLiteral("主图_5.jpg")));
    EXPECT_TRUE(pictures.contains(QStringLiteral("描述_71.jpg")));
    const QList<ST_ITEMPICTURE> main = ReadItemPictures(m_itemData, false);
    EXPECT_EQ(ReadBytes(SaveDir() + QStringLiteral("主图_1.jpg")),
              QByteArray::fromStdString(PictureBytes(main.first().strAddress)));
    const QStringList described = ReadDescriptionPictures(m_description);
    EXPECT_EQ(ReadBytes(SaveDir() + QStringLiteral("描述_71.jpg")),
              QByteArray::fromStdString(PictureBytes(described.last())));
    EXPECT_EQ(m_https.Server().Requests(kItem.toStdString()), 0);
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
}

// A description that cannot be read leaves the item open: its main pictures
// are stored, but it keeps no done record, the log file and the status line
// say why, and the end line counts it; the next run completes the item.
TEST_F(ItemDataReaderTest, ADescriptionThatCannotBeReadLeavesTheItemOpen)
{
    const struct
    {
        const char* label;
        QByteArray answer;
    } cases[] = {
        {"not an answer of the service", "<html>busy</html>"},
        {"refused", R"({"api":"mtop.taobao.detail.getdesc","v":"7.0",)"
                    R"("ret":["FAIL_SYS_ILLEGAL_ACCESS::非法请求"],"data":{}})"},
        {"without a token", R"({"api":"mtop.taobao.detail.getdesc","v":"7.0",)"
                            R"("ret":["FAIL_SYS_TOKEN_EMPTY::令牌为空"],"data":{}})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_description = c.answer;
        QDir(SaveDir()).removeRecursively();
        QDir().mkpath(SaveDir());
        QFile::remove(AppDir() + QStringLiteral("log.err"));
        m_port.ClearHistory();
        Download();
        EXPECT_EQ(Pictures().size(), 5);
        EXPECT_FALSE(QFile::exists(SaveDir() + QStringLiteral("pic.xaj")));
        EXPECT_EQ(
            m_port.Text(IDC_STATE1),
            QStringLiteral("下载未完成：已保存0个图集，5张图片；1个图集失败（描述读取失败）"));
        EXPECT_EQ(m_core.m_nFailedItems, 1u);
        EXPECT_FALSE(
            m_port.TextHistory(IDC_STATE2).filter(QStringLiteral("描述读取失败：")).isEmpty());
        EXPECT_TRUE(ReadBytes(AppDir() + QStringLiteral("log.err"))
                        .contains(Utf16LeBytes(QStringLiteral("描述读取失败 ") + kItem)));
    }
    m_description = ReadRealPage(QStringLiteral("taobao-descdata-2024-1.json"));
    Download();
    EXPECT_EQ(Pictures().size(), 5 + 71);
    EXPECT_TRUE(QFile::exists(SaveDir() + QStringLiteral("pic.xaj")));
    EXPECT_EQ(m_port.Text(IDC_STATE1), QStringLiteral("下载完毕：已保存1个图集，76张图片"));
}

// With the switch on, the pictures of the colour choices follow the main
// ones, named by their choice; the switch alone decides.
TEST_F(ItemDataReaderTest, TheChoicesPicturesFollowTheSwitch)
{
    m_core.m_bChoicePictures = true;
    SaveSet().wFlags = SAVE_MAINONLY;
    Download();
    const QStringList pictures = Pictures();
    EXPECT_EQ(pictures.size(), 11) << pictures.join(u' ').toStdString();
    EXPECT_TRUE(pictures.contains(QStringLiteral("白色.jpg")));
    EXPECT_TRUE(pictures.contains(QStringLiteral("焦糖.jpg")));
}

// A service that wants a login stops the job with "需要登录"; one that
// answers nothing for the item leaves it to its page.
TEST_F(ItemDataReaderTest, ALoginStopsTheJobAndNoDataReadsThePage)
{
    m_itemData = DataServiceStandIn::Success(kItemCall, QStringLiteral("1.0"), "{}");
    m_https.Server().Route(
        kItem.toStdString(),
        TestHttpServer::Body(
            "<html><ul id=\"J_UlThumb\"><li><img "
            "data-src=\"//img.alicdn.com/p/page1.jpg_50x50.jpg\"></li></ul></html>",
            "text/html; charset=utf-8"));
    ServePicture(QStringLiteral("https://img.alicdn.com/p/page1.jpg"));
    Download();
    EXPECT_EQ(Pictures(), QStringList{QStringLiteral("主图_1.jpg")});
    EXPECT_EQ(m_https.Server().Requests(kItem.toStdString()), 1);

    m_service.Serve(
        kItemCall, QStringLiteral("1.0"), [](const QJsonObject&) { return QByteArray(); }, true);
    QDir(SaveDir()).removeRecursively();
    QDir().mkpath(SaveDir());
    Download();
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("需要登录")});
    EXPECT_TRUE(Pictures().isEmpty());
}

// The item's page, read where the data calls bring nothing, goes at the
// sites' pace too: a refusal as too many is waited out, with the wait on the
// status line, and the page read after it.
TEST_F(ItemDataReaderTest, AnItemPageRefusedAsTooManyIsReadAfterTheWait)
{
    m_itemData = DataServiceStandIn::Success(kItemCall, QStringLiteral("1.0"), "{}");
    std::atomic<int> refusals{1};
    m_https.Server().Route(kItem.toStdString(),
                           [&refusals](const httplib::Request&, httplib::Response& response)
                           {
                               if (refusals-- > 0)
                               {
                                   response.status = 429;
                                   response.set_header("Retry-After", "1");
                                   return;
                               }
                               response.set_content("<html><ul id=\"J_UlThumb\"><li><img "
                                                    "data-src=\"//img.alicdn.com/p/page1.jpg_"
                                                    "50x50.jpg\"></li></ul></html>",
                                                    "text/html; charset=utf-8");
                           });
    ServePicture(QStringLiteral("https://img.alicdn.com/p/page1.jpg"));
    Download();
    EXPECT_EQ(Pictures(), QStringList{QStringLiteral("主图_1.jpg")});
    EXPECT_EQ(m_https.Server().Requests(kItem.toStdString()), 2);
    EXPECT_TRUE(m_port.TextHistory(IDC_STATE2).contains(QStringLiteral("访问过于频繁，1秒后继续")));
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
}

// A shop of five items of today: the service cools the first call down, and
// asks for a check at the third item. The login window opens on the check's
// page; once the user has passed it there, the job goes on from that item
// and stores every item whole, byte for byte.
TEST_F(ItemDataReaderTest, AWholeShopGoesOnPastACoolDownAndACheck)
{
    const QList<int> items = AddShopOfToday(5);
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=3");
    m_service.CheckCallsWith(R"("id":"9003")", check);
    m_service.ThrottleNext(1);
    m_port.OnLoginWindow(
        [](const QString& address)
        {
            CUrlSource browser;
            browser.Fetch(ST_HTTPREQUEST(address, QString(), 20000), 0);
        });

    m_port.SetSelectedItems(items);
    m_jobs.OnDownload();
    m_jobs.WaitForJobs();

    EXPECT_TRUE(m_port.Messages().isEmpty()) << m_port.Messages().join(u' ').toStdString();
    EXPECT_EQ(m_port.LoginWindows(), (QList<std::pair<QString, QString>>{
                                         {check, QStringLiteral("请完成验证后关闭此窗口")}}));
    EXPECT_TRUE(m_port.TextHistory(IDC_STATE2).contains(QStringLiteral("访问过于频繁，1秒后继续")));
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    ExpectShopStored(5);
}

// A check the user closes the login window on without passing it comes
// again on the same call, made once more: the job stops with "验证未通过".
// Run again with the check passed there, that call is made once more and
// the job goes on to store every item.
TEST_F(ItemDataReaderTest, ACheckNotPassedStopsTheJobAndOnePassedLetsItGoOn)
{
    const QList<int> items = AddShopOfToday(5);
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=3");
    const QByteArray thirdItem = R"({"id":"9003"})";
    const struct
    {
        const char* label;
        bool bPassed;
        QStringList told;
    } cases[] = {
        {"not passed", false, {QStringLiteral("验证未通过")}},
        {"passed", true, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_service.CheckCallsWith(R"("id":"9003")", check);
        m_port.OnLoginWindow(
            [&c](const QString& address)
            {
                if (!c.bPassed)
                    return;
                CUrlSource browser;
                browser.Fetch(ST_HTTPREQUEST(address, QString(), 20000), 0);
            });
        const qsizetype windows = m_port.LoginWindows().size();
        const qsizetype messages = m_port.Messages().size();
        const int calls = m_service.SignedCallsWith(thirdItem);
        m_port.SetSelectedItems(items);
        m_jobs.OnDownload();
        m_jobs.WaitForJobs();
        ASSERT_EQ(m_port.LoginWindows().size(), windows + 1);
        EXPECT_EQ(m_port.LoginWindows().back().first, check);
        EXPECT_EQ(m_service.SignedCallsWith(thirdItem) - calls, 2);
        EXPECT_EQ(m_port.Messages().mid(messages), c.told);
    }
    ExpectShopStored(5);
}

// Items read side by side that meet the same check together open the login
// window once: the readers that waited for it make their calls again, and
// every item is stored.
TEST_F(ItemDataReaderTest, ReadersMeetingACheckTogetherOpenTheLoginWindowOnce)
{
    const QList<int> items = AddShopOfToday(6);
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=4");
    m_service.CheckCallsWith(
        QList<QByteArray>{R"("id":"9003")", R"("id":"9004")", R"("id":"9005")", R"("id":"9006")"},
        check);
    // The user takes a while in the window: the other readers meet the
    // check meanwhile.
    m_port.OnLoginWindow(
        [](const QString& address)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            CUrlSource browser;
            browser.Fetch(ST_HTTPREQUEST(address, QString(), 20000), 0);
        });
    m_port.SetSelectedItems(items);
    m_jobs.OnDownload();
    m_jobs.WaitForJobs();

    EXPECT_EQ(m_port.LoginWindows().size(), 1);
    EXPECT_TRUE(m_port.Messages().isEmpty()) << m_port.Messages().join(u' ').toStdString();
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    ExpectShopStored(6);
}

// A cool-down met by an item read ahead of the one being stored is told on
// the status line all the same: it holds every reader of the host.
TEST_F(ItemDataReaderTest, ACoolDownMetWhileItemsAreReadSideBySideIsTold)
{
    const QList<int> items = AddShopOfToday(4);
    // Once the second item's pictures are fetched, the next call is throttled:
    // a call of an item read side by side.
    const QString second = QStringLiteral("https://img.alicdn.com/d/9002.jpg");
    m_https.Server().Route(
        second.toStdString(),
        [this, second](const httplib::Request& request, httplib::Response& response)
        {
            m_service.ThrottleNext(1);
            TestHttpServer::Body(PictureBytes(second), "image/jpeg")(request, response);
        });
    m_port.SetSelectedItems(items);
    m_jobs.OnDownload();
    m_jobs.WaitForJobs();

    EXPECT_TRUE(m_port.TextHistory(IDC_STATE2).contains(QStringLiteral("访问过于频繁，1秒后继续")));
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    ExpectShopStored(4);
}

// Items read side by side keep the pace of the data calls: eight items on
// eight threads, and the service never has two calls at once, nor a call
// sooner than the gap after the last one.
TEST_F(ItemDataReaderTest, ItemsReadSideBySideKeepTheDataCallsPace)
{
    ST_PACE pace = QuickPaceValues();
    pace.gap = std::chrono::milliseconds(150);
    SetHostPace(pace);
    m_core.m_settings.downSet[kSiteTaobao].nThreads = 8;
    const QList<int> items = AddShopOfToday(8);
    m_port.SetSelectedItems(items);
    m_jobs.OnDownload();
    m_jobs.WaitForJobs();

    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    ExpectShopStored(8);
    EXPECT_EQ(m_service.MostAtOnce(), 1);
    EXPECT_GE(m_service.ShortestGap(), std::chrono::milliseconds(150));
}

} // namespace
