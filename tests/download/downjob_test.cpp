// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downjob.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "tests/download/downloadtestfixture.h"
#include "tests/support/aria2daemon.h"
#include "tests/list/listtestfixture.h"
#include "tests/support/smalldisk.h"

namespace
{

const std::string kListing = "http://shop123.taobao.com/?search=y&viewType=grid&pageNum=";

std::string Bytes(char fill, int size)
{
    return std::string(static_cast<size_t>(size), fill);
}

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + Bytes('p', 3000);

QString Thumbnails(const QStringList& addresses)
{
    QString block = QStringLiteral("<ul id=\"J_UlThumb\">");
    for (const QString& address : addresses)
        block += QStringLiteral("<li><img src=\"%1_60x60.jpg\"></li>").arg(address);
    return block + QStringLiteral("</ul>");
}

QString ItemPage(int id, const QStringList& thumbnails)
{
    return QStringLiteral("<html><script>var g_config={descUrl:\"http://dsc.example/%1.js\"};"
                          "</script><em class=\"tb-rmb-num\">9.90</em>%2</html>")
        .arg(id)
        .arg(Thumbnails(thumbnails));
}

// A 1688 shop of two offers on one listing page.
QString OfferListPage()
{
    QString page = QStringLiteral("<html><span class=\"x_compname\"><a "
                                  "href=\"http://shop8.1688.com\">ABC</a></span><div "
                                  "class=\"filters\">筛选</div>");
    for (const QString& offer : {QStringLiteral("81"), QStringLiteral("82")})
        page += QStringLiteral("<li><div class=\"image\"><a "
                               "href=\"http://detail.1688.com/offer/%1.html\" "
                               "title=\"杯子%1\"><img load-src=\"http://img.example/%1.jpg\"></a>"
                               "</div></li>")
                    .arg(offer);
    return page + QStringLiteral("<!--common-tips--><a class=\"next-disabled\">下一页</a></html>");
}

// An offer page: the company, the title, the description address and the
// offer's pictures.
QString OfferPage(const QString& id, const QStringList& originals)
{
    QString page = QStringLiteral("<html><b class=\"a_compname\">ABC</b><a class=\"box-img\" "
                                  "title=\"点击查看大图：杯子%1\"></a><div "
                                  "data-tfs-url=\"http://img.example/tfs/%1\"></div><script>")
                       .arg(id);
    for (const QString& original : originals)
        page += QStringLiteral("{\"preview\":\"x\",\"original\":\"%1\"},").arg(original);
    return page + QStringLiteral("</script></html>");
}

QString DecodeUtf16(const QByteArray& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

// A shop of two listing pages: item 11 on the first, item 12 on the second.
class DownJobTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        ServeGbk(kListing + "1", ListingPage({{QStringLiteral("11"), QStringLiteral("连衣裙"),
                                               QStringLiteral("3")}},
                                             true));
        ServeGbk(kListing + "2",
                 ListingPage({{QStringLiteral("12"), QStringLiteral("毛衣"), QStringLiteral("1")}},
                             false));
        // The first item's page comes gzip-compressed.
        m_server.Route(
            "http://item.taobao.com/item.htm?id=11",
            TestHttpServer::Body(Std(GzipBytes(WideToGbk(ItemPage(
                                     11, {QStringLiteral("http://img1.example/a.jpg"),
                                          QStringLiteral("http://img2.example/a.jpg"),
                                          QStringLiteral("http://img1.example/missing.jpg")})))),
                                 "text/html; charset=GBK", {{"Content-Encoding", "gzip"}}));
        ServeGbk(
            "http://dsc.example/11.js",
            QStringLiteral("var desc='<p><img src=\"http://img3.example/d/desc1.gif\"></p>';"));
        ServeGbk("http://item.taobao.com/item.htm?id=12",
                 ItemPage(12, {QStringLiteral("http://img1.example/s1.jpg")}));
        ServeGbk("http://dsc.example/12.js", QStringLiteral("var desc='<p>text only</p>';"));
        ServePicture("http://img1.example/a.jpg", Bytes('1', 2000));
        ServePicture("http://img2.example/a.jpg", Bytes('2', 2000));
        ServePicture("http://img3.example/d/desc1.gif", kPng);
        ServePicture("http://img1.example/s1.jpg", Bytes('s', 4000));

        ST_SAVESET& naming = SaveSet();
        naming.nNameMode = 2;  // the address's last part
        naming.nAlbumMode = 0; // a folder per item, named by its title
        m_core.m_settings.downSet[kSiteTaobao].nMinKB = 1;
        m_port.SetControlText(IDC_SAVEPATH, QStringLiteral("  %1  ").arg(m_saveDir.path()));
    }

    void ServePicture(const std::string& address, const std::string& bytes)
    {
        m_server.Route(address, TestHttpServer::Body(bytes, "image/jpeg"));
    }

    // The pages of items by their number, each naming its pictures, with a
    // description of text alone.
    void ServeItemPages(const std::vector<std::pair<std::string, QStringList>>& items)
    {
        for (const auto& [id, pictures] : items)
        {
            ServeGbk("http://item.taobao.com/item.htm?id=" + id,
                     ItemPage(QString::fromStdString(id).toInt(), pictures));
            ServeGbk("http://dsc.example/" + id + ".js", QStringLiteral("var desc='<p>text</p>';"));
        }
    }

    using ItemPictures = std::vector<std::pair<std::string, QStringList>>;

    // A shop of count items on one listing page, numbered firstId + 1 on and
    // titled "宝贝1" on, the k-th with pictureCount(k) pictures (each 2000
    // bytes), every page and picture served; returns each item's number
    // and pictures.
    ItemPictures ServeNumberedShop(int firstId, int count, int (*pictureCount)(int k))
    {
        std::vector<ListingItem> listed;
        ItemPictures items;
        for (int k = 1; k <= count; ++k)
        {
            const QString id = QString::number(firstId + k);
            listed.push_back({id, QStringLiteral("宝贝%1").arg(k), QStringLiteral("1")});
            QStringList pictures;
            for (int n = 1; n <= pictureCount(k); ++n)
                pictures.append(QStringLiteral("http://img.example/%1_%2.jpg").arg(id).arg(n));
            items.push_back({id.toStdString(), pictures});
        }
        ServeGbk(kListing + "1", ListingPage(listed, false));
        ServeItemPages(items);
        for (const auto& item : items)
        {
            for (const QString& picture : item.second)
                ServePicture(picture.toStdString(), Bytes('p', 2000));
        }
        return items;
    }

    // Lists the shop as the user does, with this many download threads;
    // returns the items listed.
    int ListShopWithThreads(int threads)
    {
        m_core.m_settings.downSet[kSiteTaobao].nThreads = threads;
        m_port.SetControlText(IDC_URL, QStringLiteral("http://shop123.taobao.com/"));
        m_jobs.OnGetList();
        m_jobs.WaitForJobs();
        return m_core.m_itemList.Count();
    }

    void ListShop()
    {
        m_port.SetControlText(IDC_URL, QStringLiteral("http://shop123.taobao.com/"));
        m_jobs.OnGetList();
        m_jobs.WaitForJobs();
        ASSERT_EQ(m_core.m_itemList.Count(), 2);
    }

    void Download(const QList<int>& items)
    {
        m_port.SetSelectedItems(items);
        m_jobs.OnDownload();
        m_jobs.WaitForJobs();
    }

    QString ItemFolder(const QString& title) const
    {
        return SaveDir() + QStringLiteral("小店/首页女装/") + title + QLatin1Char('/');
    }
    QStringList FilesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // Every file below the save folder, hidden ones too.
    QStringList FilesBelowSaveFolder() const
    {
        QStringList files;
        QDirIterator it(SaveDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }

    void ServeOffer(const QString& id, const QStringList& originals)
    {
        ServeGbk("http://detail.1688.com/offer/" + id.toStdString() + ".html",
                 OfferPage(id, originals));
        ServeGbk("http://img.example/tfs/" + id.toStdString(),
                 QStringLiteral("var offer_details={\"content\":\"<p><img "
                                "src=\\\"http:\\/\\/img.example\\/%1d.jpg\\\"></p>\"};")
                     .arg(id));
        ServePicture("http://img.example/" + id.toStdString() + "d.jpg", Bytes('d', 3000));
        for (const QString& original : originals)
            ServePicture(original.toStdString(), Bytes('o', 2000));
    }
};

TEST_F(DownJobTest, AWholeShopLandsInItsFoldersWithItsSideFiles)
{
    SaveSet().wFlags = SAVE_FIXFORMAT | SAVE_FIXORDER | SAVE_ORIGNAMEFILE;
    ListShop();
    Download({0, 1});

    const QString first = ItemFolder(QStringLiteral("连衣裙"));
    EXPECT_EQ(FilesIn(first), (QStringList{QStringLiteral("a(1).jpg"), QStringLiteral("a.jpg"),
                                           QStringLiteral("desc1.png"), QStringLiteral("pic.xaj"),
                                           QStringLiteral("连衣裙.txt")}));
    EXPECT_EQ(ReadBytes(first + QStringLiteral("a.jpg")),
              QByteArray::fromStdString(Bytes('1', 2000)));
    EXPECT_EQ(ReadBytes(first + QStringLiteral("a(1).jpg")),
              QByteArray::fromStdString(Bytes('2', 2000)));
    EXPECT_EQ(ReadBytes(first + QStringLiteral("desc1.png")), QByteArray::fromStdString(kPng));
    EXPECT_EQ(DecodeUtf16(ReadBytes(first + QStringLiteral("pic.xaj"))),
              QStringLiteral("http://img1.example/a.jpg"));
    const QByteArray names = ReadBytes(first + QStringLiteral("连衣裙.txt"));
    ASSERT_TRUE(names.startsWith("\xFF\xFE"));
    EXPECT_EQ(DecodeUtf16(names.mid(2)),
              QStringLiteral("主图_1\r\n主图_2\r\n主图_3\r\n描述_1\r\n"));
    // The pictures are stamped in page order, one minute apart.
    const QFileInfo a(first + QStringLiteral("a.jpg"));
    const QFileInfo a1(first + QStringLiteral("a(1).jpg"));
    EXPECT_EQ(a.lastModified().secsTo(a1.lastModified()), -60);

    const QString second = ItemFolder(QStringLiteral("毛衣"));
    EXPECT_EQ(FilesIn(second), (QStringList{QStringLiteral("pic.xaj"), QStringLiteral("s1.jpg"),
                                            QStringLiteral("毛衣.txt")}));
    EXPECT_EQ(DecodeUtf16(ReadBytes(second + QStringLiteral("pic.xaj"))),
              QStringLiteral("http://img1.example/s1.jpg"));

    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    EXPECT_EQ(m_port.Text(IDC_STATE2), QString());
    EXPECT_EQ(m_port.Text(IDC_DOWNLOAD), QStringLiteral("下载"));
    EXPECT_TRUE(m_port.IsEnabled(IDC_GETLIST));
    EXPECT_TRUE(m_port.IsEnabled(IDC_SAVEPATH));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
    EXPECT_EQ(m_core.m_itemList.nSelCount, 2);
    EXPECT_EQ(m_port.DoneMessages().size(), 2u);
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_TRUE(m_port.OpenedFolders().isEmpty());

    // A second run that skips what an earlier one stored finds each item's
    // first picture in its done record and fetches nothing.
    const int pictureRequests = m_server.Requests("http://img1.example/a.jpg");
    SaveSet().wFlags = SAVE_SKIPDONE;
    Download({0, 1});
    EXPECT_EQ(m_server.Requests("http://img1.example/a.jpg"), pictureRequests);
    EXPECT_EQ(m_server.Requests("http://img1.example/s1.jpg"), 1);
    EXPECT_EQ(FilesIn(first).size(), 5);
    EXPECT_EQ(m_port.DoneMessages().size(), 2u);
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

// A shop whose nickname, breadcrumb and titles are runs of dots and blanks
// still stores everything below the save path.
TEST_F(DownJobTest, DotAndBlankNamesNeverLeaveTheSavePath)
{
    const QString dots = QStringLiteral(". .. .");
    QString first = ListingPage({{QStringLiteral("11"), dots, QStringLiteral("3")}}, true,
                                QStringLiteral("'. . .. . .'"));
    first.replace(QStringLiteral("<ol><li><a href=\"/\">首页</a></li><li>女装</li></ol>"),
                  QStringLiteral("<ol><li>. .</li><li>. .</li></ol>"));
    ServeGbk(kListing + "1", first);
    ServeGbk(kListing + "2", ListingPage({{QStringLiteral("12"), QStringLiteral(". . .. . ."),
                                           QStringLiteral("1")}},
                                         false, QStringLiteral("'. . .. . .'")));
    SaveSet().wFlags = SAVE_ORIGNAMEFILE;
    const QString savePath = SaveDir() + QStringLiteral("save/");
    m_port.SetControlText(IDC_SAVEPATH, savePath);
    ListShop();
    Download({0, 1});

    const QStringList files = FilesBelowSaveFolder();
    EXPECT_GE(files.size(), 8) << files.join(u' ').toStdString();
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(savePath)) << file.toStdString();
    EXPECT_EQ(files.filter(QStringLiteral("/pic.xaj")).size(), 2);
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
}

// Names may use all the bytes a file name holds: the item title in front of
// and behind each picture name fills them.
TEST_F(DownJobTest, PictureNamesAsLongAsTheFileSystemAllowsAreStored)
{
    const QString title = QStringLiteral("长").repeated(78);
    ServeGbk(kListing + "1",
             ListingPage({{QStringLiteral("11"), title, QStringLiteral("3")}}, false));
    ST_SAVESET& naming = SaveSet();
    naming.nNameMode = 0;
    SetFieldText(naming.szPrefix, QStringLiteral("?1_"));
    SetFieldText(naming.szSuffix, QStringLiteral("_?1"));
    m_port.SetControlText(IDC_URL, QStringLiteral("http://shop123.taobao.com/"));
    m_jobs.OnGetList();
    m_jobs.WaitForJobs();
    ASSERT_EQ(m_core.m_itemList.Count(), 1);
    Download({0});

    const QString folder = ItemFolder(title);
    const QStringList names = FilesIn(folder);
    ASSERT_EQ(names.size(), 4) << names.join(u' ').toStdString(); // three pictures and pic.xaj
    for (const QString& name : names.filter(QStringLiteral(".jpg")))
    {
        EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
        EXPECT_GE(name.toUtf8().size(), 250) << name.toStdString();
        EXPECT_FALSE(ReadBytes(folder + name).isEmpty());
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("pic.xaj")));
    EXPECT_EQ(m_core.m_nUnstored, 0u);
}

// Pictures that a full disk refuses stop the job: the item keeps no done
// record, so a later run fetches them again, what was stored stays whole and
// nothing half-written is left.
TEST_F(DownJobTest, AFullDiskStopsTheJobAndKeepsNoDoneRecord)
{
    CSmallDisk disk(8);
    if (!disk.IsReady())
        GTEST_SKIP() << "mounting a small file system needs the right to mount";
    m_port.SetControlText(IDC_SAVEPATH, disk.Path());
    SaveSet().wFlags = SAVE_SKIPDONE;
    ListShop();
    Download({0, 1});

    const QString folder = disk.Path() + QStringLiteral("小店/首页女装/连衣裙/");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("pic.xaj")));
    ASSERT_EQ(m_port.Messages().size(), 1);
    EXPECT_TRUE(m_port.Messages()[0].contains(QStringLiteral("磁盘空间不足")))
        << m_port.Messages()[0].toStdString();
    EXPECT_TRUE(m_port.Messages()[0].contains(folder.chopped(1)))
        << m_port.Messages()[0].toStdString();
    EXPECT_GT(m_core.m_nUnstored, 0u);
    EXPECT_EQ(EndPhase(), QStringLiteral("下载未完成"));
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=12"), 0);
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
    const QMap<QString, QByteArray> expected = {
        {QStringLiteral("a.jpg"), QByteArray::fromStdString(Bytes('1', 2000))},
        {QStringLiteral("a(1).jpg"), QByteArray::fromStdString(Bytes('2', 2000))},
        {QStringLiteral("desc1.gif"), QByteArray::fromStdString(kPng)}};
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    {
        ASSERT_TRUE(expected.contains(name)) << name.toStdString();
        EXPECT_EQ(ReadBytes(folder + name), expected[name]) << name.toStdString();
    }
}

// An item keeps its done record only when each picture its page names was
// stored or answered as gone: a picture that a later download may yet store
// leaves the item open, and so does an item that stored nothing. The end
// line counts what happened and names why the item failed.
TEST_F(DownJobTest, AnItemIsDoneOnlyWhenEachPictureWasStoredOrIsGone)
{
    struct Case
    {
        const char* label;
        TestHttpServer::Handler second; // the item's second picture
        bool bFirstGone;                // its first picture answers 404
        bool bDone;
        QString endLine;
    };
    const std::string whole = Bytes('b', 2000);
    const Case cases[] = {
        {"both stored", TestHttpServer::Body(whole, "image/jpeg"), false, true,
         QStringLiteral("下载完毕：已保存1个图集，2张图片")},
        {"gone (404)", TestHttpServer::Body("<html>gone</html>", "text/html", {}, 404), false, true,
         QStringLiteral("下载完毕：已保存1个图集，1张图片")},
        {"gone (410)", TestHttpServer::Body("", "text/html", {}, 410), false, true,
         QStringLiteral("下载完毕：已保存1个图集，1张图片")},
        {"cut short", TestHttpServer::Truncated(whole, whole.size(), 1000), false, false,
         QStringLiteral("下载未完成：已保存0个图集，1张图片；1个图集失败（网络中断）")},
        {"server error", TestHttpServer::Body("busy", "text/html", {}, 503), false, false,
         QStringLiteral("下载未完成：已保存0个图集，1张图片；1个图集失败（服务器出错）")},
        {"below the smallest size", TestHttpServer::Body(Bytes('b', 500), "image/jpeg"), false,
         false,
         QStringLiteral("下载未完成：已保存0个图集，1张图片；1个图集失败（图片大小超出设置）")},
        {"every picture gone", TestHttpServer::Body("", "text/html", {}, 404), true, false,
         QStringLiteral("下载未完成：已保存0个图集，0张图片；1个图集失败（没有找到图片）")},
    };
    ListShop();
    const QString folder = ItemFolder(QStringLiteral("毛衣"));
    int number = 0;
    for (const Case& c : cases)
    {
        // Addresses of their own, so that no answer comes from the cache.
        const QString first = QStringLiteral("http://img1.example/%1a.jpg").arg(++number);
        const QString second = QStringLiteral("http://img1.example/%1b.jpg").arg(number);
        ServeItemPages({{"12", {first, second}}});
        m_server.Route(first.toStdString(), c.bFirstGone
                                                ? TestHttpServer::Body("", "text/html", {}, 404)
                                                : TestHttpServer::Body(whole, "image/jpeg"));
        m_server.Route(second.toStdString(), c.second);
        QDir(folder).removeRecursively();
        Download({1});
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("pic.xaj")), c.bDone) << c.label;
        EXPECT_EQ(m_port.Text(IDC_STATE1), c.endLine) << c.label;
        EXPECT_EQ(m_core.m_nFailedItems, c.bDone ? 0u : 1u) << c.label;
    }
    // What failed in transfer is named in the log file.
    EXPECT_TRUE(ReadBytes(AppDir() + QStringLiteral("log.err"))
                    .contains(Utf16LeBytes(
                        QStringLiteral("图片未能下载 http://img1.example/4b.jpg"), false)));
}

// Items whose pages the readers cannot make sense of: the first one's
// message shows in a box that names it, the later ones' on the status line,
// and the job goes on to store the readable item after them.
TEST_F(DownJobTest, AMessageAboutAnItemShowsOnceAJob)
{
    ServeNumberedShop(20, 4, [](int) { return 2; });
    for (const std::string id : {"21", "22", "23"})
        ServeGbk("http://item.taobao.com/item.htm?id=" + id, QStringLiteral("<html>什么</html>"));
    ASSERT_EQ(ListShopWithThreads(5), 4);
    Download({0, 1, 2, 3});

    const QString unreadable =
        QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");
    ASSERT_EQ(m_port.Messages().size(), 1) << m_port.Messages().join(u'|').toStdString();
    EXPECT_TRUE(m_port.Messages()[0].contains(unreadable));
    EXPECT_TRUE(m_port.Messages()[0].contains(QStringLiteral("宝贝1")));
    const QStringList details = m_port.TextHistory(IDC_STATE2);
    EXPECT_TRUE(details.contains(QStringLiteral("宝贝2：") + unreadable));
    EXPECT_TRUE(details.contains(QStringLiteral("宝贝3：") + unreadable));
    EXPECT_TRUE(QFile::exists(ItemFolder(QStringLiteral("宝贝4")) + QStringLiteral("pic.xaj")));
    EXPECT_EQ(m_port.Text(IDC_STATE1),
              QStringLiteral("下载未完成：已保存1个图集，2张图片；3个图集失败（页面无法识别）"));
    EXPECT_EQ(m_core.m_nFailedItems, 3u);
}

TEST_F(DownJobTest, AnEmptySavePathIsRefusedAndTheNextClickStartsAgain)
{
    ListShop();
    m_port.SetControlText(IDC_SAVEPATH, QStringLiteral("   "));
    Download({0});
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("请先设置保存路径")});
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
    EXPECT_NE(EndPhase(), QStringLiteral("下载完毕"));

    m_port.SetControlText(IDC_SAVEPATH, m_saveDir.path());
    Download({1});
    EXPECT_TRUE(QFile::exists(ItemFolder(QStringLiteral("毛衣")) + QStringLiteral("s1.jpg")));
}

TEST_F(DownJobTest, TheSavePathDownloadedIntoIsRememberedFirst)
{
    ListShop();
    {
        std::lock_guard lock(m_core.m_settingsMutex);
        PushHistory(m_core.m_settings, HISTORY_PATH, SaveDir());
        PushHistory(m_core.m_settings, HISTORY_PATH, u"/elsewhere/");
    }
    Download({1}); // the box holds the save folder typed with blanks around it
    ST_SOFTDATA stored{};
    const QByteArray file = ReadBytes(SoftDataPath(AppDir()));
    ASSERT_EQ(file.size(), qsizetype(sizeof stored));
    std::memcpy(&stored, file.constData(), sizeof stored);
    EXPECT_EQ(FieldText(stored.szPathHistory[0]), SaveDir());
    EXPECT_EQ(FieldText(stored.szPathHistory[1]), QStringLiteral("/elsewhere/"));

    const QString typed = SaveDir() + QStringLiteral("typed");
    m_port.SetControlText(IDC_SAVEPATH, typed);
    Download({1});
    EXPECT_EQ(m_port.History(HISTORY_PATH), QStringList{typed + QLatin1Char('/')});
}

TEST_F(DownJobTest, ASavePathThatCannotBeMadeIsReported)
{
    ListShop();
    QFile blocker(SaveDir() + QStringLiteral("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_port.SetControlText(IDC_SAVEPATH, SaveDir() + QStringLiteral("file/below"));
    Download({0});
    const QStringList messages = m_port.Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("请检测设置的保存路径是否有误"));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

TEST_F(DownJobTest, NoSelectionTellsTheUserAndEnds)
{
    ListShop();
    Download({});
    ASSERT_EQ(m_port.Messages().size(), 1);
    EXPECT_TRUE(m_port.Messages().first().contains(QStringLiteral("选中")));
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    EXPECT_EQ(m_core.m_itemList.nSelCount, 0);
}

TEST_F(DownJobTest, ADownloadManagerListInsteadOfPictures)
{
    SaveSet().wFlags = SAVE_THUNDERONLY;
    ListShop();
    Download({1});
    const QString folder = ItemFolder(QStringLiteral("毛衣"));
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("毛衣.lst")});
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("毛衣.lst")),
              QByteArray("http://img1.example/s1.jpg\r\n"));
    EXPECT_EQ(m_server.Requests("http://img1.example/s1.jpg"), 0);
}

TEST_F(DownJobTest, TheLastItemFolderOpensWhenPicturesWereFound)
{
    SaveSet().wFlags = SAVE_OPENFOLDER;
    ListShop();
    Download({0, 1});
    EXPECT_EQ(m_port.OpenedFolders(), QStringList{ItemFolder(QStringLiteral("毛衣"))});
}

// Once an item was stored whole, the job reads the next items while the
// pool stores the earlier ones: the third item's pictures are fetched while
// a picture of the second is still under way. Each item still gets its own
// files, fixes and done record.
TEST_F(DownJobTest, TheNextItemsPicturesAreStoredWhileAnEarlierItemsAreUnderWay)
{
    ServeGbk(kListing + "1",
             ListingPage({{QStringLiteral("21"), QStringLiteral("帽子"), QStringLiteral("1")},
                          {QStringLiteral("22"), QStringLiteral("裙子"), QStringLiteral("1")},
                          {QStringLiteral("23"), QStringLiteral("鞋子"), QStringLiteral("1")}},
                         false));
    const std::vector<std::pair<std::string, QStringList>> items = {
        {"21", {QStringLiteral("http://img.example/h1.jpg")}},
        {"22",
         {QStringLiteral("http://img.example/q1.jpg"),
          QStringLiteral("http://img.example/q2.jpg")}},
        {"23",
         {QStringLiteral("http://img.example/x1.jpg"),
          QStringLiteral("http://img.example/x2.jpg")}}};
    ServeItemPages(items);
    ServePicture("http://img.example/h1.jpg", Bytes('h', 2000));
    ServePicture("http://img.example/q1.jpg", kPng); // stored as .jpg, fixed to .png
    ServePicture("http://img.example/x1.jpg", kPng);
    ServePicture("http://img.example/x2.jpg", Bytes('x', 2000));
    // The second item's last picture is answered once the third item's last
    // one was asked for.
    std::mutex mutex;
    std::condition_variable asked;
    bool bThirdAsked = false;
    bool bInterleaved = false;
    m_server.Route("http://img.example/x2.jpg",
                   [&](const httplib::Request& request, httplib::Response& response)
                   {
                       {
                           std::lock_guard lock(mutex);
                           bThirdAsked = true;
                       }
                       asked.notify_all();
                       TestHttpServer::Body(Bytes('x', 2000), "image/jpeg")(request, response);
                   });
    m_server.Route("http://img.example/q2.jpg",
                   [&](const httplib::Request& request, httplib::Response& response)
                   {
                       {
                           std::unique_lock lock(mutex);
                           bInterleaved = asked.wait_for(lock, std::chrono::seconds(10),
                                                         [&] { return bThirdAsked; });
                       }
                       TestHttpServer::Body(Bytes('q', 2000), "image/jpeg")(request, response);
                   });
    SaveSet().wFlags = SAVE_FIXFORMAT | SAVE_FIXORDER;
    m_port.SetControlText(IDC_URL, QStringLiteral("http://shop123.taobao.com/"));
    m_jobs.OnGetList();
    m_jobs.WaitForJobs();
    ASSERT_EQ(m_core.m_itemList.Count(), 3);
    Download({0, 1, 2});

    EXPECT_TRUE(bInterleaved);
    const struct
    {
        QString title;
        QStringList files; // the newest first
        QByteArray last;   // the bytes of the last picture
        QString record;
    } expected[] = {
        {QStringLiteral("裙子"),
         {QStringLiteral("q1.png"), QStringLiteral("q2.jpg")},
         QByteArray::fromStdString(Bytes('q', 2000)),
         QStringLiteral("http://img.example/q1.jpg")},
        {QStringLiteral("鞋子"),
         {QStringLiteral("x1.png"), QStringLiteral("x2.jpg")},
         QByteArray::fromStdString(Bytes('x', 2000)),
         QStringLiteral("http://img.example/x1.jpg")},
    };
    for (const auto& item : expected)
    {
        const QString folder = ItemFolder(item.title);
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("pic.xaj")} + item.files)
            << item.title.toStdString();
        EXPECT_EQ(ReadBytes(folder + item.files[0]), QByteArray::fromStdString(kPng));
        EXPECT_EQ(ReadBytes(folder + item.files[1]), item.last);
        EXPECT_EQ(DecodeUtf16(ReadBytes(folder + QStringLiteral("pic.xaj"))), item.record);
        const QFileInfo newest(folder + item.files[0]);
        EXPECT_EQ(newest.lastModified().secsTo(QFileInfo(folder + item.files[1]).lastModified()),
                  -60)
            << item.title.toStdString();
    }
    EXPECT_EQ(FilesIn(ItemFolder(QStringLiteral("帽子"))),
              (QStringList{QStringLiteral("h1.jpg"), QStringLiteral("pic.xaj")}));
    EXPECT_EQ(m_port.DoneMessages().size(), 3u);
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

// A shop of six items read with four threads: once an item was stored whole,
// the next ones are read side by side (the third and fourth item's pages are
// both asked for before either is answered), yet every item is stored and
// finished in its order, the third before the fourth though its description
// comes last, with its status lines, its done record and its end message.
TEST_F(DownJobTest, ItemsAreReadSideBySideAndFinishInTheirOrder)
{
    const ItemPictures items = ServeNumberedShop(30, 6, [](int k) { return k; });
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    int metTogether = 0;
    for (const std::string id : {"33", "34"})
    {
        const QString page =
            ItemPage(QString::fromStdString(id).toInt(), items[id == "33" ? 2 : 3].second);
        m_server.Route("http://item.taobao.com/item.htm?id=" + id,
                       [&, page](const httplib::Request& request, httplib::Response& response)
                       {
                           {
                               std::unique_lock lock(mutex);
                               ++asked;
                               changed.notify_all();
                               if (changed.wait_for(lock, std::chrono::seconds(10),
                                                    [&] { return asked == 2; }))
                                   ++metTogether;
                           }
                           TestHttpServer::Body(Std(WideToGbk(page)),
                                                "text/html; charset=GBK")(request, response);
                       });
    }
    m_server.Route("http://dsc.example/33.js",
                   [](const httplib::Request& request, httplib::Response& response)
                   {
                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                       TestHttpServer::Body("var desc='';", "text/html")(request, response);
                   });
    ASSERT_EQ(ListShopWithThreads(4), 6);
    Download({0, 1, 2, 3, 4, 5});

    EXPECT_EQ(metTogether, 2);
    std::vector<int> ended;
    for (const auto& [seconds, count] : m_port.DoneMessages())
        ended.push_back(count);
    EXPECT_EQ(ended, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    QStringList shown;
    for (const QString& text : m_port.TextHistory(IDC_STATE1))
    {
        if (text.startsWith(u"正在下载第"))
            shown.append(text);
    }
    shown.removeDuplicates();
    QStringList expected;
    for (int k = 1; k <= 6; ++k)
        expected.append(QStringLiteral("正在下载第%1/6个图集").arg(k));
    EXPECT_EQ(shown, expected);
    for (int k = 1; k <= 6; ++k)
    {
        const QString folder = ItemFolder(QStringLiteral("宝贝%1").arg(k));
        EXPECT_EQ(FilesIn(folder).size(), k + 1) << k;
        EXPECT_EQ(DecodeUtf16(ReadBytes(folder + QStringLiteral("pic.xaj"))),
                  QStringLiteral("http://img.example/%1_1.jpg").arg(30 + k));
    }
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
}

// A stop while items are read side by side: no page of a later item is
// asked for after it, no picture of an item read meanwhile starts and keeps
// a done record, and the folders the readers made for them are taken back.
TEST_F(DownJobTest, AStopWhileItemsAreReadSideBySideStartsNothingMore)
{
    const ItemPictures items = ServeNumberedShop(40, 10, [](int) { return 1; });
    // The third item's page asks for the stop while it is fetched.
    const QString third = ItemPage(43, items[2].second);
    m_server.Route("http://item.taobao.com/item.htm?id=43",
                   [this, third](const httplib::Request& request, httplib::Response& response)
                   {
                       m_jobs.OnDownload();
                       std::this_thread::sleep_for(std::chrono::milliseconds(200));
                       TestHttpServer::Body(Std(WideToGbk(third)),
                                            "text/html; charset=GBK")(request, response);
                   });
    ASSERT_EQ(ListShopWithThreads(3), 10);
    Download({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});

    for (int k = 1; k <= 10; ++k)
    {
        const std::string id = std::to_string(40 + k);
        const QString folder = ItemFolder(QStringLiteral("宝贝%1").arg(k));
        // The first item was stored before the stop; the second one's
        // picture may still be under way as the stop comes.
        if (k == 1)
        {
            EXPECT_TRUE(QFile::exists(folder + QStringLiteral("pic.xaj")));
        }
        if (k <= 2)
            continue;
        EXPECT_FALSE(QFileInfo::exists(folder)) << k;
        EXPECT_EQ(
            m_server.Requests(items[static_cast<std::size_t>(k - 1)].second.first().toStdString()),
            0)
            << k;
        if (k > 5)
        {
            EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=" + id), 0) << k;
        }
    }
    EXPECT_EQ(EndPhase(), QStringLiteral("下载已终止"));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

TEST_F(DownJobTest, AStopRequestEndsTheJobAfterTheRunningFetches)
{
    ListShop();
    // Item 12's picture asks for the stop while it is being fetched.
    m_server.Route("http://img1.example/s1.jpg",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       m_jobs.OnDownload();
                       TestHttpServer::Body(Bytes('s', 4000), "image/jpeg")(request, response);
                   });
    Download({1, 0});
    const QString folder = ItemFolder(QStringLiteral("毛衣"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("s1.jpg")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("pic.xaj")));
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=11"), 0);
    EXPECT_EQ(EndPhase(), QStringLiteral("下载已终止"));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

// Every file under a folder, by its path within it, with its bytes.
std::map<QString, QByteArray> FilesBelow(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
    {
        const QString path = found.next();
        files[QDir(folder).relativeFilePath(path)] = ReadBytes(path);
    }
    return files;
}

// A shop handed to an aria2 daemon on this machine ends as the pool stores
// it: the same pictures under the same names in the same folders, with the
// same done records and side files.
TEST_F(DownJobTest, AShopHandedToADaemonEndsAsThePoolStoresIt)
{
    ServeNumberedShop(40, 3, [](int k) { return k; });
    ASSERT_EQ(ListShopWithThreads(4), 3);
    Download({0, 1, 2});
    const std::map<QString, QByteArray> stored = FilesBelow(SaveDir());
    // Six pictures and three done records.
    ASSERT_EQ(stored.size(), 9u) << m_port.Text(IDC_STATE1).toStdString();
    QDir(SaveDir() + QStringLiteral("小店")).removeRecursively();

    Aria2Daemon daemon;
    ASSERT_TRUE(daemon.Ready());
    m_core.SetAria2Target({true, daemon.Address(), daemon.Secret(), QString()});
    Download({0, 1, 2});
    EXPECT_EQ(FilesBelow(SaveDir()), stored);
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
}

// A daemon on another machine stores below its own save path: this
// machine's save path stays untouched, and the done records lie in the
// program folder, where the next download finds them.
TEST_F(DownJobTest, ADaemonElsewhereStoresBelowItsOwnSavePath)
{
    ServeNumberedShop(40, 2, [](int k) { return k; });
    ASSERT_EQ(ListShopWithThreads(4), 2);
    Aria2Daemon daemon;
    ASSERT_TRUE(daemon.Ready());
    const QString nas = daemon.Folder() + QStringLiteral("/volume1/shops");
    m_core.SetAria2Target({true, daemon.Address(), daemon.Secret(), nas});
    Download({0, 1});
    EXPECT_TRUE(FilesBelow(SaveDir()).empty());
    const std::map<QString, QByteArray> handed = FilesBelow(nas);
    std::vector<QString> names;
    for (const auto& [name, bytes] : handed)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("小店/首页女装/宝贝1/41_1.jpg"),
                                           QStringLiteral("小店/首页女装/宝贝2/42_1.jpg"),
                                           QStringLiteral("小店/首页女装/宝贝2/42_2.jpg")}));
    const QString records = m_core.m_strAppDir + QStringLiteral("aria2/小店/首页女装/");
    EXPECT_EQ(FilesBelow(records).size(), 2u);
    EXPECT_TRUE(QFile::exists(records + QStringLiteral("宝贝2/pic.xaj")));
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
}

// A stop request takes the pictures the daemon has not finished out of its
// queue; their item keeps no done record.
TEST_F(DownJobTest, AStopTakesTheUnfinishedPicturesOutOfTheDaemon)
{
    ListShop();
    Aria2Daemon daemon;
    ASSERT_TRUE(daemon.Ready());
    m_core.SetAria2Target({true, daemon.Address(), daemon.Secret(), QString()});
    m_server.Route("http://img1.example/s1.jpg",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       m_jobs.OnDownload();
                       std::this_thread::sleep_for(std::chrono::seconds(2));
                       TestHttpServer::Body(Bytes('s', 4000), "image/jpeg")(request, response);
                   });
    Download({1, 0});
    EXPECT_FALSE(QFile::exists(ItemFolder(QStringLiteral("毛衣")) + QStringLiteral("pic.xaj")));
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=11"), 0);
    EXPECT_EQ(EndPhase(), QStringLiteral("下载已终止"));
    const ST_ARIA2REPLY stopped = CAria2Client(daemon.Address(), daemon.Secret())
                                      .Call(QStringLiteral("aria2.tellStopped"), {0, 10});
    ASSERT_EQ(stopped.result.toArray().size(), 1);
    EXPECT_EQ(stopped.result.toArray().at(0).toObject().value(QStringLiteral("status")).toString(),
              QStringLiteral("removed"));
}

// Items are read ahead while earlier ones are stored. A stop during the
// second item ends the reading at once and starts no further picture: the
// second item keeps the picture under way but no done record, the third
// item's picture under way gives up, and no later item leaves a folder.
TEST_F(DownJobTest, AStopDuringAnItemStartsNoPictureOfALaterOne)
{
    ServeGbk(kListing + "1",
             ListingPage({{QStringLiteral("21"), QStringLiteral("帽子"), QStringLiteral("1")},
                          {QStringLiteral("22"), QStringLiteral("裙子"), QStringLiteral("2")},
                          {QStringLiteral("23"), QStringLiteral("鞋子"), QStringLiteral("2")},
                          {QStringLiteral("24"), QStringLiteral("袜子"), QStringLiteral("1")}},
                         false));
    const std::vector<std::pair<std::string, QStringList>> items = {
        {"21", {QStringLiteral("http://img.example/h1.jpg")}},
        {"22",
         {QStringLiteral("http://img.example/q1.jpg"),
          QStringLiteral("http://img.example/q2.jpg")}},
        {"23",
         {QStringLiteral("http://img.example/x1.jpg"),
          QStringLiteral("http://img.example/x2.jpg")}},
        {"24", {QStringLiteral("http://img.example/y1.jpg")}}};
    ServeItemPages(items);
    for (const auto& item : items)
    {
        for (const QString& picture : item.second)
            ServePicture(picture.toStdString(), Bytes('p', 2000));
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool bThirdAsked = false;
    bool bStopped = false;
    // The third item's first picture is under way when the stop comes, and
    // would be answered after it.
    m_server.Route("http://img.example/x1.jpg",
                   [&](const httplib::Request& request, httplib::Response& response)
                   {
                       std::unique_lock lock(mutex);
                       bThirdAsked = true;
                       changed.notify_all();
                       changed.wait_for(lock, std::chrono::seconds(10), [&] { return bStopped; });
                       lock.unlock();
                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                       TestHttpServer::Body(Bytes('x', 2000), "image/jpeg")(request, response);
                   });
    // The user stops while the second item's last picture is stored.
    m_server.Route("http://img.example/q2.jpg",
                   [&](const httplib::Request& request, httplib::Response& response)
                   {
                       {
                           std::unique_lock lock(mutex);
                           changed.wait_for(lock, std::chrono::seconds(10),
                                            [&] { return bThirdAsked; });
                       }
                       m_jobs.OnDownload();
                       {
                           std::lock_guard lock(mutex);
                           bStopped = true;
                       }
                       changed.notify_all();
                       TestHttpServer::Body(Bytes('q', 2000), "image/jpeg")(request, response);
                   });
    m_core.m_settings.downSet[kSiteTaobao].nThreads = 2;
    m_port.SetControlText(IDC_URL, QStringLiteral("http://shop123.taobao.com/"));
    m_jobs.OnGetList();
    m_jobs.WaitForJobs();
    ASSERT_EQ(m_core.m_itemList.Count(), 4);
    Download({0, 1, 2, 3});

    ASSERT_TRUE(bThirdAsked);
    EXPECT_EQ(FilesIn(ItemFolder(QStringLiteral("帽子"))),
              (QStringList{QStringLiteral("h1.jpg"), QStringLiteral("pic.xaj")}));
    EXPECT_EQ(FilesIn(ItemFolder(QStringLiteral("裙子"))),
              (QStringList{QStringLiteral("q1.jpg"), QStringLiteral("q2.jpg")}));
    EXPECT_FALSE(QFileInfo::exists(ItemFolder(QStringLiteral("鞋子"))));
    EXPECT_FALSE(QFileInfo::exists(ItemFolder(QStringLiteral("袜子"))));
    EXPECT_EQ(m_server.Requests("http://img.example/x2.jpg"), 0);
    EXPECT_EQ(m_server.Requests("http://img.example/y1.jpg"), 0);
    EXPECT_EQ(EndPhase(), QStringLiteral("下载已终止"));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

// The program closes while an item is read (the user answered "yes" to the
// question at Escape): the folders the job made stay only where they hold a
// file.
TEST_F(DownJobTest, AJobStoppedWhileReadingTakesBackTheFoldersItLeftEmpty)
{
    ListShop();
    m_server.Route("http://dsc.example/11.js",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       m_jobs.BeginClosing();
                       std::this_thread::sleep_for(std::chrono::milliseconds(200));
                       TestHttpServer::Body("var desc='';", "text/html")(request, response);
                   });
    Download({0});
    EXPECT_EQ(m_server.Requests("http://img1.example/a.jpg"), 0);
    EXPECT_EQ(QDir(SaveDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_EQ(EndPhase(), QStringLiteral("下载已终止"));
}

// Symbolic links that someone who can write into the save path left there,
// named as the job's folders and files, are treated as paths outside it:
// nothing reaches what they lead to, and the log file names them.
TEST_F(DownJobTest, LinksInsideTheSavePathAreNeverFollowed)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched");
    }
    const struct
    {
        const char* label;
        const char* folders; // made below the case's save path
        const char* link;    // the link below it
        bool bToFolder;      // the link leads to the outside folder, else to the victim file
        QString message;     // begins the one message of the job
    } cases[] = {
        {"shop folder", "", "小店", true, QStringLiteral("请检测设置的保存路径是否有误")},
        {"item folder", "小店/首页女装", "小店/首页女装/毛衣", true,
         QStringLiteral("有1张图片无法保存")},
        {"picture", "小店/首页女装/毛衣", "小店/首页女装/毛衣/s1.jpg", false,
         QStringLiteral("有1张图片无法保存")},
        {"done record", "小店/首页女装/毛衣", "小店/首页女装/毛衣/pic.xaj", false, QString()},
    };
    ListShop();
    for (const auto& c : cases)
    {
        const QString savePath = SaveDir() + QString::fromUtf8(c.label) + u'/';
        ASSERT_TRUE(QDir().mkpath(savePath + QString::fromUtf8(c.folders)));
        ASSERT_TRUE(QFile::link(c.bToFolder ? outside.path() : victim,
                                savePath + QString::fromUtf8(c.link)));
        m_port.SetControlText(IDC_SAVEPATH, savePath);
        QFile::remove(AppDir() + QStringLiteral("log.err"));
        const qsizetype before = m_port.Messages().size();
        Download({1});

        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("victim.txt")})
            << c.label;
        EXPECT_EQ(ReadBytes(victim), "untouched") << c.label;
        EXPECT_TRUE(QFileInfo(savePath + QString::fromUtf8(c.link)).isSymLink()) << c.label;
        const QStringList messages = m_port.Messages().mid(before);
        if (c.message.isEmpty())
        {
            EXPECT_TRUE(messages.isEmpty()) << c.label;
        }
        else
        {
            ASSERT_EQ(messages.size(), 1) << c.label;
            EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
        }
        EXPECT_TRUE(DecodeUtf16(ReadBytes(AppDir() + QStringLiteral("log.err")).mid(2))
                        .contains(QString::fromUtf8(c.link)))
            << c.label;
    }
}

TEST_F(DownJobTest, ASlotWithoutAReaderYieldsNothing)
{
    ListShop();
    m_core.m_nSite = 20;
    Download({0, 1});
    EXPECT_EQ(m_port.Messages(), (QStringList{QStringLiteral("Error ListType Code."),
                                              QStringLiteral("Error ListType Code.")}));
    EXPECT_EQ(m_port.Text(IDC_STATE1),
              QStringLiteral("下载未完成：已保存0个图集，0张图片；2个图集失败（没有找到图片）"));
}

TEST_F(DownJobTest, OneItemShowsItsStepsAndRestoresTheControls)
{
    ListShop();
    m_port.ClearHistory();
    Download({1});

    const struct
    {
        int id;
        QStringList texts;
    } expected[] = {
        {IDC_STATE1,
         {QStringLiteral("正在下载第1/1个图集"),
          QStringLiteral("下载完毕：已保存1个图集，1张图片")}},
        {IDC_STATE2,
         {QStringLiteral("......"), QStringLiteral("已获取到1张图片信息"),
          QStringLiteral("已开始下载图片"), QStringLiteral("已下载1/1......"), QString()}},
        {IDC_DOWNLOAD, {QStringLiteral("终止下载"), QStringLiteral("下载")}},
    };
    for (const auto& control : expected)
        EXPECT_EQ(m_port.TextHistory(control.id).join(u'|').toStdString(),
                  control.texts.join(u'|').toStdString())
            << control.id;

    // The job disables what could change the list or the folder while it
    // runs, and enables the same controls again at its end.
    std::vector<std::pair<int, bool>> toggles;
    for (const bool bEnable : {false, true})
    {
        for (const int id : {IDC_SITE, IDC_GETLIST, IDC_SETPATH, IDC_URL, IDC_SAVEPATH, IDC_RATING1,
                             IDC_RATING2, IDC_RATING3})
            toggles.push_back({id, bEnable});
    }
    EXPECT_EQ(m_port.EnableHistory(), toggles);
}

TEST_F(DownJobTest, OffersOfA1688ListAreReadFromTheirOfferPages)
{
    ServeGbk("http://shop8.1688.com/page/offerlist.htm?&showType=window&pageNum=1",
             OfferListPage());
    ServeOffer(QStringLiteral("82"), {QStringLiteral("http://img.example/o/82a.jpg"),
                                      QStringLiteral("http://img.example/o/82b.jpg")});
    m_port.SetControlText(IDC_URL, QStringLiteral("http://shop8.1688.com/"));
    m_jobs.OnGetList();
    m_jobs.WaitForJobs();
    ASSERT_EQ(m_core.m_itemList.Count(), 2);
    EXPECT_EQ(m_core.m_nListType, 2);

    Download({1});
    const QString folder = SaveDir() + QStringLiteral("ABC/杯子82/");
    EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("82a.jpg"), QStringLiteral("82b.jpg"),
                                            QStringLiteral("82d.jpg"), QStringLiteral("pic.xaj")}));
    EXPECT_EQ(DecodeUtf16(ReadBytes(folder + QStringLiteral("pic.xaj"))),
              QStringLiteral("http://img.example/o/82a.jpg"));
    EXPECT_EQ(m_server.Requests("http://detail.1688.com/offer/82.html"), 1);
    EXPECT_EQ(m_server.Requests("http://detail.1688.com/offer/81.html"), 0);
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

// A single offer is listed from its own page, which the list job keeps; the
// download then starts by itself and reads the kept page.
TEST_F(DownJobTest, ASingleOfferDownloadsByItselfFromTheKeptPage)
{
    ServeOffer(QStringLiteral("83"), {QStringLiteral("http://img.example/o/83a.jpg")});
    m_port.SetControlText(IDC_URL, QStringLiteral("http://detail.1688.com/offer/83.html"));
    m_jobs.OnGetList();
    m_jobs.WaitForJobs();

    ASSERT_EQ(m_core.m_itemList.Count(), 1);
    EXPECT_TRUE(m_port.AllSelected());
    const QString folder = SaveDir() + QStringLiteral("ABC/杯子83/");
    EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("83a.jpg"), QStringLiteral("83d.jpg"),
                                            QStringLiteral("pic.xaj")}));
    EXPECT_EQ(m_server.Requests("http://detail.1688.com/offer/83.html"), 1);
    EXPECT_EQ(m_port.DoneMessages().size(), 1u);
    EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    EXPECT_EQ(m_core.m_nDownState, JOB_IDLE);
}

TEST_F(DownJobTest, AnItemWithoutPicturesLeavesNothingBehind)
{
    SaveSet().wFlags = SAVE_OPENFOLDER | SAVE_ORIGNAMEFILE | SAVE_FIXFORMAT | SAVE_FIXORDER;
    ServeGbk("http://item.taobao.com/item.htm?id=12", ItemPage(12, {}));
    ListShop();
    m_port.ClearHistory();
    Download({1});

    EXPECT_TRUE(m_port.DoneMessages().empty());
    EXPECT_FALSE(m_port.TextHistory(IDC_STATE2).contains(QStringLiteral("已开始下载图片")));
    EXPECT_TRUE(FilesBelowSaveFolder().isEmpty())
        << FilesBelowSaveFolder().join(u' ').toStdString();
    EXPECT_FALSE(QDir(ItemFolder(QStringLiteral("毛衣"))).exists());
    EXPECT_TRUE(m_port.OpenedFolders().isEmpty());
    EXPECT_TRUE(m_port.Messages().isEmpty());
    EXPECT_EQ(m_port.Text(IDC_STATE1),
              QStringLiteral("下载未完成：已保存0个图集，0张图片；1个图集失败（没有找到图片）"));
}

// Only slot 11 has readers; the other slots of the table give nothing and
// say nothing.
TEST_F(DownJobTest, SlotsWithoutAReaderAreSkippedSilently)
{
    ListShop();
    for (const int site : {0, 1, 10, 12, 19})
    {
        m_core.m_nSite = site;
        Download({0, 1});
        EXPECT_TRUE(m_port.Messages().isEmpty()) << site;
        EXPECT_TRUE(m_port.DoneMessages().empty()) << site;
        EXPECT_EQ(EndPhase(), QStringLiteral("下载未完成")) << site;
        EXPECT_EQ(m_core.m_nDownState, JOB_IDLE) << site;
    }
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=11"), 0);
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=12"), 0);
    EXPECT_TRUE(FilesBelowSaveFolder().isEmpty());
}

// With only-new an item whose folder holds its done record is not read at
// all, where the folder rules name the folder by the item's title: the
// listing then tells which folder is the item's. A folder named by the
// item's place in the list, or no folder of its own, may hold another
// item's record, and the item is read as before. An item whose record is
// gone is read again.
TEST_F(DownJobTest, OnlyNewReadsNoItemWhoseFolderTheListingNamesHoldsItsRecord)
{
    const struct
    {
        const char* label;
        std::uint8_t albumMode;
        const char16_t* albumPrefix;
        bool bNewOnly;
        bool bRecordGone; // the second item's record is removed before the second run
        int pageReads;    // of the two items in the second run
    } cases[] = {
        {"folder by title", 0, u"", true, false, 0},
        {"title by the code ?1", 1, u"款_?1", true, false, 0},
        {"one record gone", 0, u"", true, true, 1},
        {"folder by place", 1, u"?9_", true, false, 2},
        {"no item folder", 1, u"", true, false, 2},
        {"without only-new", 0, u"", false, false, 2},
    };
    ListShop();
    const auto pageReads = [this]
    {
        return m_server.Requests("http://item.taobao.com/item.htm?id=11") +
               m_server.Requests("http://item.taobao.com/item.htm?id=12");
    };
    for (const auto& c : cases)
    {
        SaveSet().nAlbumMode = c.albumMode;
        SetFieldText(SaveSet().szAlbumPrefix, QStringView(c.albumPrefix));
        m_core.m_bNewOnly = false;
        Download({0, 1});
        ASSERT_EQ(EndPhase(), QStringLiteral("下载完毕")) << c.label;
        if (c.bRecordGone)
        {
            ASSERT_TRUE(
                QFile::remove(ItemFolder(QStringLiteral("毛衣")) + QStringLiteral("pic.xaj")));
        }
        const int before = pageReads();
        m_core.m_bNewOnly = c.bNewOnly;
        Download({0, 1});
        EXPECT_EQ(pageReads() - before, c.pageReads) << c.label;
        EXPECT_EQ(EndPhase(), QStringLiteral("下载完毕")) << c.label;
    }
}

// Two items of one title are told apart by the order of the listing ("裙"
// and "裙 (1)"): once the shop lists them the other way round, each one's
// folder holds the other's done record. With only-new both are read again;
// an item of a title of its own is not.
TEST_F(DownJobTest, OnlyNewReadsItemsOfOneTitleAgain)
{
    const auto listOf = [this](const std::vector<ListingItem>& items)
    {
        ServeGbk(kListing + "1", ListingPage(items, false));
        m_port.SetControlText(IDC_URL, QStringLiteral("http://shop123.taobao.com/"));
        m_jobs.OnGetList();
        m_jobs.WaitForJobs();
        ASSERT_EQ(m_core.m_itemList.Count(), 3);
    };
    ServeItemPages({{"21", {QStringLiteral("http://img1.example/s1.jpg")}}});
    const ListingItem dress1{QStringLiteral("11"), QStringLiteral("裙"), QStringLiteral("1")};
    const ListingItem dress2{QStringLiteral("12"), QStringLiteral("裙"), QStringLiteral("1")};
    const ListingItem coat{QStringLiteral("21"), QStringLiteral("外套"), QStringLiteral("1")};
    listOf({dress1, dress2, coat});
    Download({0, 1, 2});
    ASSERT_EQ(EndPhase(), QStringLiteral("下载完毕"));
    ASSERT_TRUE(QFile::exists(ItemFolder(QStringLiteral("裙 (1)")) + QStringLiteral("pic.xaj")));

    listOf({dress2, dress1, coat});
    const auto reads = [this](const std::string& id)
    { return m_server.Requests("http://item.taobao.com/item.htm?id=" + id); };
    const int dress1Reads = reads("11");
    const int dress2Reads = reads("12");
    const int coatReads = reads("21");
    m_core.m_bNewOnly = true;
    Download({0, 1, 2});
    EXPECT_EQ(reads("11"), dress1Reads + 1);
    EXPECT_EQ(reads("12"), dress2Reads + 1);
    EXPECT_EQ(reads("21"), coatReads);
}

} // namespace
