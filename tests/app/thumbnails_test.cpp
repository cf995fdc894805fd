// SPDX-License-Identifier: GPL-3.0-or-later

#include <atomic>
#include <future>

#include <zlib.h>

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QtEndian>

#include "app/thumbnaillist.h"
#include "tests/app/windowtestfixture.h"

namespace
{

// Tests thumbnails on two levels: the list that turns picture files into small images of one size,
// and the window's preview mode, which fetches pictures and shows them in the grid. Two helpers
// make the picture data, a real PNG and a header with a false size, and both levels use them. The
// window tests begin with a shop already listed from the test server, so one click on the preview
// box starts the change of mode. The job runs while the test serves its requests, so the grid is
// read only after the job has ended and pending events are handled.
std::string PngBytes(QSize size, QColor colour, bool clear = false)
{
    QImage image(size, QImage::Format_ARGB32);
    // A transparent fill replaces the colour, which is then ignored; it needs the alpha channel of
    // ARGB32.
    image.fill(clear ? Qt::transparent : colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A PNG that claims 100000 × 100000 pixels in a valid header and has no
// picture data: a reader that believed it would allocate 40 GB.
std::string HugePngHeader()
{
    QByteArray chunk("IHDR");
    const auto putU32 = [](QByteArray& bytes, quint32 value)
    {
        const quint32 big = qToBigEndian(value);
        bytes.append(reinterpret_cast<const char*>(&big), 4);
    };
    putU32(chunk, 100000);
    putU32(chunk, 100000);
    chunk.append(QByteArray::fromHex("0806000000")); // 8 bits, RGBA, no interlace
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
    // The length counts the data alone: 4 + 4 for width and height and 5 for the rest make 13,
    // without the 4 bytes of the type.
    putU32(png, 13);
    png.append(chunk);
    // The checksum covers type and data but not the length. It has to be right, or a reader could
    // refuse the picture for its checksum and the size would go untested.
    putU32(png, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()),
                                           static_cast<uInt>(chunk.size()))));
    return png.toStdString();
}

// A refused file gets a negative index and takes no place in the list; a kept one gets the index
// of its thumbnail. Pictures of 400 × 100 and 30 × 30 both come out at 113 × 120.
TEST(ThumbnailList, ScalesPicturesAndRefusesWhatIsNoSanePicture)
{
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const std::string& bytes)
    {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    };
    const std::string wide = PngBytes({400, 100}, Qt::red);
    // The two kept pictures stand first, so they get the indexes 0 and 1 that the checks after the
    // loop rely on. The cut file starts like a good one, so a look at its header alone would let
    // it in.
    const struct
    {
        const char* name;
        std::string bytes;
        bool kept;
    } cases[] = {
        {"wide.png", wide, true},
        {"clear.png", PngBytes({30, 30}, Qt::red, true), true},
        {"huge.png", HugePngHeader(), false},
        {"garbage.jpg", "<html>not found</html>", false},
        {"empty.jpg", "", false},
        {"cut.png", wide.substr(0, wide.size() / 2), false},
    };
    CThumbnailList list;
    for (const auto& c : cases)
    {
        const int index = list.Add(write(c.name, c.bytes));
        EXPECT_EQ(index >= 0, c.kept) << c.name;
        if (index < 0)
            continue;
        const QImage thumbnail = list.At(index);
        EXPECT_EQ(thumbnail.size(), QSize(113, 120)) << c.name;
        EXPECT_EQ(thumbnail.format(), QImage::Format_RGB888) << c.name;
    }
    ASSERT_EQ(list.Count(), 2);
    // (56, 60) is the middle of 113 × 120, so the check doesn't depend on how the edges are
    // filled.
    EXPECT_EQ(list.At(0).pixelColor(56, 60), QColor(Qt::red));
    EXPECT_EQ(list.At(1).pixelColor(56, 60), QColor(Qt::white)); // clear shows white
    // Index 2 is one past the end here and gives a null image.
    EXPECT_TRUE(list.At(2).isNull());
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// A shop of 13 items whose small pictures the test server serves: item 3's
// is no picture and item 5's claims a huge size.
class ThumbnailWindowTest : public WindowTest
{
protected:
    // The routes have to stand before GetList asks for the list page. Both address forms of a
    // picture give the same bytes, so it doesn't matter which one the window asks for.
    void SetUp() override
    {
        WindowTest::SetUp();
        std::vector<ListingItem> items;
        for (int id = 1; id <= kItems; ++id)
        {
            items.push_back({QString::number(id), QStringLiteral("宝贝%1").arg(id), QString()});
            std::string picture = PngBytes({60, 60}, QColor(id * 15, 80, 120));
            if (id == 3)
                picture = "broken";
            else if (id == 5)
                picture = HugePngHeader();
            for (const char* form : {"http://img.example/%1.gif", "http://img.example/%1_240.jpg"})
                m_server.Route(QString::fromUtf8(form).arg(id).toStdString(),
                               TestHttpServer::Body(picture, "image/png"));
        }
        ServeGbk(m_server, "http://shop9.taobao.com/?search=y&viewType=grid&pageNum=1",
                 ListingPage(items, false));
        GetList(QStringLiteral("http://shop9.taobao.com/"));
        ASSERT_EQ(m_window.Core().m_itemList.Count(), kItems);
    }

    // A click on "预览图", served until the grid is refilled.
    void ClickPreview()
    {
        static_cast<QCheckBox*>(m_window.Control(IDC_PREVIEW))->click();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ServeUntil([this]
                               { return m_window.Core().m_nPreviewState == JOB_IDLE &&
                                        !m_window.Jobs().JobsRunning(); }));
        QCoreApplication::processEvents();
        // Updates that the ending job queued last still reach the grid before the caller reads it,
        // hence the second round of events.
        m_window.Jobs().WaitForJobs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }

    QVariant Cell(int row, int column, int role) const
    {
        const QAbstractItemModel* cells = m_window.Grid().model();
        return cells->data(cells->index(row, column), role);
    }

    // Adds up both address forms, so a picture counts whichever form it was asked under.
    int PictureRequests() const
    {
        int requests = 0;
        for (int id = 1; id <= kItems; ++id)
            for (const char* form : {"http://img.example/%1.gif", "http://img.example/%1_240.jpg"})
                requests += m_server.Requests(QString::fromUtf8(form).arg(id).toStdString());
        return requests;
    }

    // Two full rows of six and one cell over, so the last row has empty cells to test.
    static constexpr int kItems = 13;
};

TEST_F(ThumbnailWindowTest, ThumbnailsShowSixARowAndTheListComesBack)
{
    ClickPreview();
    const CMyGridCtrl& grid = m_window.Grid();
    EXPECT_EQ(grid.model()->columnCount(), 6);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(Cell(0, 0, Qt::DisplayRole).toString(), QStringLiteral("1.宝贝1"));
    EXPECT_EQ(Cell(2, 0, Qt::DisplayRole).toString(), QStringLiteral("13.宝贝13"));
    // A cell's item is row * 6 + column, counted from 0: 1 * 6 + 3 = 9, the item with the number
    // 10.
    EXPECT_EQ(Cell(1, 3, Qt::UserRole).toInt(), 9);
    EXPECT_EQ(Cell(0, 0, Qt::DecorationRole).value<QImage>().size(), QSize(113, 120));
    EXPECT_TRUE(Cell(0, 2, Qt::DecorationRole).isNull()); // no picture
    EXPECT_TRUE(Cell(0, 4, Qt::DecorationRole).isNull()); // refused by its size
    EXPECT_TRUE(Cell(2, 1, Qt::DisplayRole).toString().isEmpty());
    EXPECT_FALSE(m_window.Control(IDC_FIND)->isEnabled());
    EXPECT_FALSE(m_window.Control(IDC_FILTER)->isEnabled());
    const int fetched = PictureRequests();
    EXPECT_EQ(fetched, kItems);

    ClickPreview();
    EXPECT_EQ(grid.RowCount(), kItems);
    EXPECT_EQ(Cell(12, 1, Qt::DisplayRole).toString(), QStringLiteral("宝贝13"));
    EXPECT_TRUE(m_window.Control(IDC_FIND)->isEnabled());
    EXPECT_TRUE(m_window.Control(IDC_FILTER)->isEnabled());

    // Again in thumbnails: only the pictures that failed are asked again.
    ClickPreview();
    // Items 3 and 5 are the two; the other eleven pictures cause no new request.
    EXPECT_EQ(PictureRequests(), fetched + 2);
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST_F(ThumbnailWindowTest, SelectedCellsGiveTheirItemsInCellOrder)
{
    ClickPreview();
    CMyGridCtrl& grid = m_window.Grid();
    const QAbstractItemModel* cells = grid.model();
    // The cells stand for the items 12, 4 and 7, picked out of order to show that the result is
    // sorted. (2, 3) would be item 15, past the last index 12.
    for (const auto& [row, column] : {std::pair{2, 0}, {0, 4}, {1, 1}, {2, 3}})
        grid.selectionModel()->select(cells->index(row, column), QItemSelectionModel::Select);
    // The empty cell after the last item carries none.
    EXPECT_EQ(m_window.SelectedGridItems(), (QList<int>{4, 7, 12}));
}

TEST_F(ThumbnailWindowTest, AClickDuringTheChangeAsksAndStopsOnlyOnYes)
{
    std::promise<void> release;
    // Each handler keeps its own copy of the shared future. The 20 seconds bound its wait if the
    // release doesn't come.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> requests{0};
    m_server.Route("http://img.example/1_240.jpg",
                   [&requests, released](const httplib::Request& request,
                                         httplib::Response& response)
                   {
                       ++requests;
                       released.wait_for(std::chrono::seconds(20));
                       TestHttpServer::Body("late", "image/png")(request, response);
                   });
    m_server.Route("http://img.example/1.gif",
                   [&requests, released](const httplib::Request& request,
                                         httplib::Response& response)
                   {
                       ++requests;
                       released.wait_for(std::chrono::seconds(20));
                       TestHttpServer::Body("late", "image/png")(request, response);
                   });
    auto* preview = static_cast<QCheckBox*>(m_window.Control(IDC_PREVIEW));
    preview->click();
    // A request that has arrived proves the change is under way, so the next click has something
    // to interrupt.
    ASSERT_TRUE(ServeUntil([&requests] { return requests > 0; }));

    m_bAnswerYes = false;
    preview->click();
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("模式转换未完成,是否中断?")});
    // A click toggles the box by itself, so after a "no" it has to be ticked again.
    EXPECT_TRUE(preview->isChecked());
    EXPECT_EQ(m_window.Core().m_nPreviewState, JOB_RUNNING);

    m_bAnswerYes = true;
    preview->click();
    // The pictures are still held back here, so the job has to end without them; releasing first
    // would hide a stop that waits for the answer.
    ASSERT_TRUE(ServeUntil([this] { return !m_window.Jobs().JobsRunning(); }));
    release.set_value();
    EXPECT_EQ(m_window.Core().m_nPreviewState, JOB_IDLE);
    EXPECT_TRUE(preview->isChecked());
    // Stopped while the first item's picture was still coming: its fetch
    // gave up, and the grid shows that item at most.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_LE(m_window.Grid().RowCount(), 1);
    EXPECT_TRUE(Cell(0, 1, Qt::DisplayRole).toString().isEmpty());
}

} // namespace
