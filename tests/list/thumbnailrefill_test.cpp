// SPDX-License-Identifier: GPL-3.0-or-later

#include <atomic>
#include <future>
#include <thread>

#include <QFile>

#include "list/gridrows.h"
#include "list/thumbnailfile.h"
#include "tests/list/listtestfixture.h"

namespace
{

// Items with small pictures on the test server, shown in the thumbnail
// layout by the refill, as the window's check box starts it.
class ThumbnailRefillTest : public ListTest
{
protected:
    void AddItem(const QString& title, const QString& picture)
    {
        ST_PERLISTRECORD record;
        record.strTitle = title;
        record.strPicUrl = picture;
        AddListRecord(m_core.m_itemList, record);
    }

    void Refill()
    {
        m_core.m_bPreview = 1;
        ASSERT_TRUE(m_jobs.StartRefill());
        m_jobs.WaitForJobs();
        EXPECT_EQ(m_core.m_nPreviewState, JOB_IDLE);
    }
};

TEST_F(ThumbnailRefillTest, EachThumbnailIsFetchedOnceAndEveryItemGetsItsCell)
{
    m_server.Route("http://img.example/a_60x60.jpg", TestHttpServer::Body("AAAA", "image/jpeg"));
    m_server.Route("http://img.example/c_60x60.jpg", TestHttpServer::Body("CCCC", "image/jpeg"));
    m_server.Route("http://img.example/gone.jpg",
                   [](const httplib::Request&, httplib::Response& response)
                   { response.status = 404; });
    AddItem(QStringLiteral("帽子"), QStringLiteral("http://img.example/a_60x60.jpg"));
    AddItem(QStringLiteral("missing"), QStringLiteral("http://img.example/gone.jpg"));
    AddItem(QString(100, u'长'), QStringLiteral("http://img.example/c_60x60.jpg"));
    AddItem(QStringLiteral("no picture"), QString());

    Refill();
    const std::vector<RecordingPort::ThumbnailCell> cells = m_port.ThumbnailCells();
    ASSERT_EQ(cells.size(), 4u);
    const QString longTitle(kMaxShownTitle, u'长');
    const struct
    {
        QString text;
        bool image;
    } expected[] = {
        {QStringLiteral("1.帽子"), true},
        {QStringLiteral("2.missing"), false},
        {QStringLiteral("3.") + longTitle, true},
        {QStringLiteral("4.no picture"), false},
    };
    // Cells come in item order, whatever order the thumbnails arrived in.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cells[i].position, i);
        EXPECT_EQ(cells[i].text, expected[i].text) << i;
        EXPECT_EQ(cells[i].image >= 0, expected[i].image) << i;
    }
    EXPECT_NE(cells[0].image, cells[2].image);
    // The record keeps the cut title; the picture is in the program's tmp folder.
    EXPECT_EQ(m_core.m_itemList.At(2).strTitle, longTitle);
    QFile stored(ThumbnailPath(AppDir(), 2));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("CCCC"));
    EXPECT_TRUE(m_port.Rows().empty());

    // A second change of layout fetches nothing it already has; the missing
    // picture is tried again.
    Refill();
    EXPECT_EQ(m_server.Requests("http://img.example/a_60x60.jpg"), 1);
    EXPECT_EQ(m_server.Requests("http://img.example/c_60x60.jpg"), 1);
    EXPECT_EQ(m_server.Requests("http://img.example/gone.jpg"), 2);
    EXPECT_EQ(m_port.ThumbnailFiles().size(), 2);

    // Back in the list layout, the rows come as before.
    m_core.m_bPreview = 0;
    ASSERT_TRUE(m_jobs.StartRefill());
    m_jobs.WaitForJobs();
    EXPECT_EQ(m_port.Rows().size(), 4u);
}

TEST_F(ThumbnailRefillTest, ANewListStopsTheRefillAndItsFetchAtOnce)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> requests{0};
    m_server.Route(
        "http://img.example/slow.jpg",
        [&requests, released](const httplib::Request& request, httplib::Response& response)
        {
            ++requests;
            released.wait_for(std::chrono::seconds(20));
            TestHttpServer::Body("late", "image/jpeg")(request, response);
        });
    for (int i = 0; i < 3; ++i)
        AddItem(QStringLiteral("item %1").arg(i), QStringLiteral("http://img.example/slow.jpg"));
    m_core.m_bPreview = 1;
    ASSERT_TRUE(m_jobs.StartRefill());
    while (requests == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // The list job's start stops the refill before it frees the records.
    RunListJob(QStringLiteral("not an address"));
    release.set_value();
    EXPECT_EQ(m_core.m_nPreviewState, JOB_IDLE);
    EXPECT_TRUE(m_port.ThumbnailFiles().isEmpty());
    EXPECT_TRUE(m_port.ThumbnailCells().size() <= 1u);
}

} // namespace
