// SPDX-License-Identifier: GPL-3.0-or-later

#include <optional>

#include <QCryptographicHash>

#include "tests/download/downloadtestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"
#include "text/dataanswers.h"
#include "text/scriptdata.h"
#include "text/videoaddress.h"

namespace
{

const QString kDataHost = QStringLiteral("h5api.m.taobao.com");
const QString kVideoHost = QStringLiteral("cloud.video.taobao.com");
const QString kItemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
const QString kDescriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
const QString kItem = QStringLiteral("https://item.taobao.com/item.htm?id=646928065603");
const QString kVideoFile = QStringLiteral("视频_1.mp4");

// The bytes a file is served with: its own, from its address, as many as
// asked for.
std::string FileBytes(const QString& address, int size = 0)
{
    std::string bytes = std::string("\xFF\xD8\xFF\xE0", 4) +
                        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256)
                            .toHex()
                            .toStdString();
    if (static_cast<int>(bytes.size()) < size)
        bytes.resize(static_cast<std::size_t>(size), 'v');
    return bytes;
}

// An item of today with a main video (the real answers of an item that has
// one), read through the stand-in data service, its pictures and its video
// served over https.
class MainVideoTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_core.m_bTodayPages = true;
        m_port.SetControlText(IDC_SAVEPATH, SaveDir());
        AddItem(kItem, QStringLiteral("男装"));
        const QByteArray itemData = ReadRealPage(QStringLiteral("taobao-itemdata-2024-3.json"));
        const QByteArray description = ReadRealPage(QStringLiteral("taobao-descdata-2024-3.json"));
        m_service.Serve(kItemCall, QStringLiteral("1.0"),
                        [itemData](const QJsonObject&) { return itemData; });
        m_service.Serve(kDescriptionCall, QStringLiteral("7.0"),
                        [description](const QJsonObject&) { return description; });
        for (const ST_ITEMPICTURE& picture : ReadItemPictures(itemData, false))
            Serve(picture.strAddress);
        m_nPictures = ReadItemPictures(itemData, false).size();
        for (const QString& address : ReadDescriptionPictures(description))
        {
            if (address.isEmpty())
                continue;
            Serve(address);
            ++m_nPictures;
        }
        m_video = ReadItemVideo(itemData);
    }

    void Serve(const QString& address)
    {
        m_https.Server().Route(address.toStdString(),
                               TestHttpServer::Body(FileBytes(address), "image/jpeg"));
    }

    void Download()
    {
        m_port.SetSelectedItems({0});
        m_jobs.OnDownload();
        m_jobs.WaitForJobs();
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_appDir.path(), {kDataHost, kVideoHost}};
    DataServiceStandIn m_service{m_https.Server(), kDataHost};
    qsizetype m_nPictures = 0;
    QString m_video;
};

// The switch decides whether the video is asked for at all; once asked for,
// it is stored after the pictures as "视频_1.mp4", counted with them, by
// limits of its own: the slot's largest picture does not refuse it, a video
// beyond 512 MB is refused, and a video refused or broken off leaves the
// item without its done record, as a picture does.
TEST_F(MainVideoTest, AnItemsMainVideoIsStoredAfterItsPicturesByItsOwnLimits)
{
    constexpr std::size_t kMB = 1024 * 1024;
    const struct
    {
        const char* what;
        bool bVideos;
        std::int32_t nMaxKB;                // the slot's largest picture
        std::optional<std::size_t> claimed; // the length the video's answer claims
        bool bStored;
        QString endLine;
    } cases[] = {
        {"switch off", false, 0, std::nullopt, false,
         QStringLiteral("下载完毕：已保存1个图集，%1张图片")},
        {"switch on", true, 0, std::nullopt, true,
         QStringLiteral("下载完毕：已保存1个图集，%1张图片")},
        {"a video above the largest picture", true, 1, std::nullopt, true,
         QStringLiteral("下载完毕：已保存1个图集，%1张图片")},
        {"a video above 512 MB", true, 0, 512 * kMB + 1, false,
         QStringLiteral("下载未完成：已保存0个图集，%1张图片；1个图集失败（图片大小超出设置）")},
        {"a video above the pictures' ceiling, broken off", true, 0, 100 * kMB, false,
         QStringLiteral("下载未完成：已保存0个图集，%1张图片；1个图集失败（网络中断）")},
    };
    ASSERT_FALSE(m_video.isEmpty());
    const std::string video = m_video.toStdString();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QDir(SaveDir()).removeRecursively();
        QDir().mkpath(SaveDir());
        m_core.m_bMainVideos = c.bVideos;
        m_core.m_settings.downSet[kSiteTaobao].nMaxKB = c.nMaxKB;
        const std::string bytes = FileBytes(m_video, 4096);
        m_https.Server().Route(video, c.claimed ? TestHttpServer::Truncated(bytes, *c.claimed, 1024)
                                                : TestHttpServer::Body(bytes, "video/mp4"));
        const int before = m_https.Server().Requests(video);
        Download();

        EXPECT_EQ(m_https.Server().Requests(video) > before, c.bVideos);
        EXPECT_EQ(QFile::exists(SaveDir() + kVideoFile), c.bStored);
        if (c.bStored)
        {
            EXPECT_EQ(ReadBytes(SaveDir() + kVideoFile), QByteArray::fromStdString(bytes));
        }
        EXPECT_EQ(QFile::exists(SaveDir() + QStringLiteral("pic.xaj")), c.claimed == std::nullopt);
        const qsizetype stored = m_nPictures + (c.bStored ? 1 : 0);
        EXPECT_EQ(m_port.Text(IDC_STATE1), c.endLine.arg(stored));
        EXPECT_TRUE(m_port.Messages().isEmpty()) << m_port.Messages().join(u' ').toStdString();
        EXPECT_EQ(QDir(SaveDir()).entryList(QDir::Files).filter(QStringLiteral(".mp4")).size(),
                  c.bStored ? 1 : 0);
    }
}

// A 1688 offer page of 2024 names its main video in its script data: the
// whole offer is stored, its main pictures and then its video, with its done
// record.
TEST_F(MainVideoTest, AnOffersMainVideoIsStoredAfterItsMainPictures)
{
    const QString offer = QStringLiteral("https://detail.1688.com/offer/597090034012.html");
    const QString page =
        QStringLiteral("<html><script>window.__INIT_DATA=") +
        QString::fromUtf8(ReadRealPage(QStringLiteral("1688-offer-initdata-2024-1.json"))) +
        QStringLiteral("</script></html>");
    m_https.Server().Route(offer.toStdString(),
                           TestHttpServer::Body(page.toStdString(), "text/html; charset=utf-8"));
    const QStringList pictures = ScriptStringArray(page, u"offerImgList");
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& picture : pictures)
        Serve(picture);
    const QString video = OfferVideoAddress(page);
    ASSERT_FALSE(video.isEmpty());
    const std::string bytes = FileBytes(video, 2048);
    m_https.Server().Route(video.toStdString(), TestHttpServer::Body(bytes, "video/mp4"));
    FreeListRecords(m_core.m_itemList);
    AddItem(offer, QStringLiteral("男士五件套"));
    m_core.m_nListType = 2;
    m_core.m_bMainVideos = true;
    SaveSet().wFlags = SAVE_MAINONLY;
    Download();

    EXPECT_EQ(ReadBytes(SaveDir() + kVideoFile), QByteArray::fromStdString(bytes));
    EXPECT_TRUE(QFile::exists(SaveDir() + QStringLiteral("主图_%1.jpg").arg(pictures.size())));
    EXPECT_TRUE(QFile::exists(SaveDir() + QStringLiteral("pic.xaj")));
    EXPECT_EQ(m_port.Text(IDC_STATE1),
              QStringLiteral("下载完毕：已保存1个图集，%1张图片").arg(pictures.size() + 1));
}

} // namespace
