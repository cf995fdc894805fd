// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/vantreldlg.h"

#include <atomic>
#include <future>
#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>

#include "tests/app/windowtestfixture.h"

namespace
{

// Drives the main window through its control ids and checks what a user would see: captions,
// enabled buttons, grid cells, selections and messages. List pages and pictures come from the
// fixture's test server, whose routes have to be set before a job asks for them. A test that waits
// for a job itself serves requests until JobsRunning() is false, then calls WaitForJobs() and
// handles events, so that the job's last updates are in the window before the checks. The filter
// and selection tests fill the grid through ShowFiltered instead and need no server.
TEST_F(WindowTest, HasEveryControlAndTheCaption)
{
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Kestrow"));
    for (int id :
         {IDC_SAVEPATH, IDC_URL,       IDC_SITE,     IDC_GRID,     IDC_GETLIST,  IDC_DOWNLOAD,
          IDC_STATE2,   IDC_SETPATH,   IDC_OPENPATH, IDC_STATE1,   IDC_ALBUMBOX, IDC_SELECTALL,
          IDC_NOTICE,   IDC_PREVIEW,   IDC_RATING1,  IDC_RATING2,  IDC_RATING3,  IDC_UPDATELINK,
          IDC_SERVICE,  IDC_MAKERLINK, IDC_FIND,     IDC_LISTTYPE, IDC_FILTER,   IDC_EXPORT})
        EXPECT_NE(m_window.Control(id), nullptr) << id;
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_FALSE(m_window.Control(IDC_DOWNLOAD)->isEnabled());
    EXPECT_FALSE(m_window.Control(IDC_RATING1)->isVisible());
    EXPECT_FALSE(Text(IDC_NOTICE).isEmpty());
    // Equal limits mean that the window can't be resized.
    EXPECT_EQ(m_window.minimumSize(), m_window.maximumSize());
    EXPECT_EQ(Text(IDC_SAVEPATH), m_dir.path() + QLatin1Char('/'));
    const CMyGridCtrl& grid = m_window.Grid();
    EXPECT_EQ(grid.model()->columnCount(), 6);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_EQ(grid.columnWidth(1), 575);
    // The sixth column exists in the model but takes no width, so the user doesn't see it.
    EXPECT_EQ(grid.columnWidth(5), 0);
}

TEST_F(WindowTest, DetectSiteFollowsTheMarkers)
{
    auto* site = static_cast<QComboBox*>(m_window.Control(IDC_SITE));
    struct Case
    {
        const char* address;
        int startSite;
        int expected;
    } cases[] = {
        {"http://shop1.taobao.com/", 3, 11}, {"http://brand.tmall.com/x", 3, 11},
        {"http://shop.1688.com/", 3, 11},    {"shop1.taobao.com without a scheme", 3, 3},
        {"taobao.com/ then http://", 3, 3},  {"http://user.qzone.qq.com/1", 11, 0},
        {"http://www.jd.com/", 11, 16},
    };
    for (const Case& c : cases)
    {
        site->setCurrentIndex(c.startSite);
        static_cast<QComboBox*>(m_window.Control(IDC_URL))
            ->setEditText(QString::fromUtf8(c.address));
        EXPECT_EQ(site->currentIndex(), c.expected) << c.address;
        // isVisibleTo asks whether the box would show if the window did, so the check holds for a
        // window that isn't on the screen.
        EXPECT_EQ(m_window.Control(IDC_LISTTYPE)->isVisibleTo(&m_window), c.expected == 0)
            << c.address;
        // Detection moves only the box; the core's site number stays as it was, even when the box
        // goes to 0 or 16.
        EXPECT_EQ(m_window.Core().m_nSite, 11);
    }
}

// In the older forms the address test is "http://"; today's mode takes https
// addresses as well, and neither takes an address without a scheme.
TEST_F(WindowTest, DetectSiteTakesHttpsAddressesOnlyInTodaysMode)
{
    auto* site = static_cast<QComboBox*>(m_window.Control(IDC_SITE));
    auto* url = static_cast<QComboBox*>(m_window.Control(IDC_URL));
    struct Case
    {
        const char* address;
        bool today;
        int startSite;
        int expected;
    } cases[] = {
        {"https://shop1.taobao.com/", false, 3, 3},
        {"https://shop1.taobao.com/", true, 3, 11},
        {"https://detail.tmall.com/item.htm?id=1", false, 3, 3},
        {"https://detail.tmall.com/item.htm?id=1", true, 3, 11},
        {"https://user.qzone.qq.com/1", false, 11, 11},
        {"https://user.qzone.qq.com/1", true, 11, 0},
        {"http://shop1.taobao.com/", true, 3, 11},
        {"http://shop1.taobao.com/", false, 3, 11},
        {"//shop1.taobao.com/", true, 3, 3},
        {"shop1.taobao.com/", true, 3, 3},
    };
    for (const Case& c : cases)
    {
        m_window.Core().m_bTodayPages = c.today;
        site->setCurrentIndex(c.startSite);
        // Neighbouring cases share an address, and a line edit that is given the text it already
        // holds reports no change. Emptying it first makes the second case run the detection
        // again.
        url->setEditText(QString());
        url->setEditText(QString::fromUtf8(c.address));
        EXPECT_EQ(site->currentIndex(), c.expected) << c.address << " today " << c.today;
    }
}

// Before any site is chosen, the list type box shows beside the site box's
// entry 0 and the address box starts right of it; for any other site the
// address box takes the list type box's place.
TEST_F(WindowTest, ListTypeBoxFollowsTheSiteBoxFromTheStart)
{
    auto* site = static_cast<QComboBox*>(m_window.Control(IDC_SITE));
    auto* listType = static_cast<QComboBox*>(m_window.Control(IDC_LISTTYPE));
    const QWidget* address = m_window.Control(IDC_URL);
    // Without an information service the built-in names serve, Taobao chosen.
    EXPECT_EQ(site->currentIndex(), kSiteTaobao);
    // -1 stands for no choice at all and checks the layout as the window opens. The second 0 shows
    // that the boxes also move back after another site was chosen.
    for (const int choice : {-1, 0, 11, 0})
    {
        if (choice != -1)
            site->setCurrentIndex(choice);
        const bool shown = site->currentIndex() == 0;
        EXPECT_EQ(listType->isVisibleTo(&m_window), shown) << choice;
        // QRect::right() is the last pixel inside, so + 4 leaves a gap of 3: a list type box with
        // left 100 and width 50 ends at 149 and the address box starts at 153.
        EXPECT_EQ(address->geometry().left(),
                  shown ? listType->geometry().right() + 4 : listType->geometry().left())
            << choice;
        if (shown)
        {
            // The three list types are there each time the box shows, with the first one chosen,
            // also after a detour over another site.
            EXPECT_EQ(listType->count(), 3);
            EXPECT_EQ(listType->currentIndex(), 0);
        }
    }
}

// Follows a list job from the served page to the idle window: rows numbered from 0001, the count
// in the box title and the status line, the start caption back on the button and the download
// button enabled, as there is now something to download.
TEST_F(WindowTest, ListJobFillsTheGridAndReturnsTheButtons)
{
    ServeGbk(m_server, "http://shop6.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("61"), QStringLiteral("帽子"), QStringLiteral("1")},
                          {QStringLiteral("62"), QStringLiteral("鞋子"), QStringLiteral("2")}},
                         false));
    GetList(QStringLiteral("http://shop6.taobao.com/"));
    const CMyGridCtrl& grid = m_window.Grid();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(CellText(0, 0), QStringLiteral("0001"));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("0002"));
    EXPECT_EQ(CellText(1, 1), QStringLiteral("鞋子"));
    // No filter is at work, so row and record position are the same here; the filter tests show
    // them apart.
    EXPECT_EQ(grid.RowPosition(1), 1);
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_EQ(Text(IDC_ALBUMBOX), QStringLiteral("相册列表(共2个)"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表完成，共2个"));
    EXPECT_TRUE(m_window.Control(IDC_DOWNLOAD)->isEnabled());
    EXPECT_FALSE(m_window.Control(IDC_NOTICE)->isVisible());
    EXPECT_TRUE(m_messages.isEmpty());

    // Select all, then clear it.
    auto* selectAll = m_window.Control(IDC_SELECTALL);
    // Setting the property calls setChecked, which emits toggled but not clicked. The selection
    // therefore has to follow the tick itself and not just a mouse click.
    selectAll->setProperty("checked", true);
    EXPECT_EQ(m_window.Grid().selectionModel()->selectedRows().size(), 2);
    selectAll->setProperty("checked", false);
    EXPECT_TRUE(m_window.Grid().selectionModel()->selectedRows().isEmpty());
}

// Stops a download in the middle of its first album. The picture of item 71 is held back by the
// server, which keeps the job busy for as long as the test needs to look at the window and press
// the button again; item 72 is there to show that the job goes no further.
TEST_F(WindowTest, DownloadButtonRunsAndStopsTheJob)
{
    ServeGbk(m_server, "http://shop7.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("71"), QStringLiteral("围巾"), QStringLiteral("1")},
                          {QStringLiteral("72"), QStringLiteral("手套"), QStringLiteral("2")}},
                         false));
    // The page names the picture with the ending "_60x60.jpg", while the route below serves it
    // without. The wait for a picture request therefore also shows that the job cuts the ending
    // off.
    ServeGbk(m_server, "http://item.taobao.com/item.htm?id=71",
             QStringLiteral("<html><script>c={descUrl:\"http://dsc.example/71.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img "
                            "src=\"http://img.example/w71.jpg_60x60.jpg\"></li></ul></html>"));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> pictureRequests{0};
    m_server.Route(
        "http://img.example/w71.jpg",
        [&pictureRequests, released](const httplib::Request& request, httplib::Response& response)
        {
            ++pictureRequests;
            // The limit lets the handler finish even if the release doesn't come, so the server
            // isn't held for good.
            released.wait_for(std::chrono::seconds(20));
            TestHttpServer::Body("picture", "image/jpeg")(request, response);
        });
    GetList(QStringLiteral("http://shop7.taobao.com/"));
    QTemporaryDir save;
    m_window.SetControlText(IDC_SAVEPATH, save.path());
    m_window.Control(IDC_SELECTALL)->setProperty("checked", true);

    auto* download = static_cast<QPushButton*>(m_window.Control(IDC_DOWNLOAD));
    ClickJobButton(IDC_DOWNLOAD);
    ASSERT_TRUE(ServeUntil([&] { return pictureRequests > 0; }));
    // The caption is waited for as well, so the test relies on no order between the request at the
    // server and the change in the window.
    ASSERT_TRUE(ServeUntil([&] { return download->text() == QStringLiteral("终止下载"); }));
    // While the job runs, the site, address and save path can't be changed under it; the same five
    // controls have to come back once it has stopped.
    for (const int id : {IDC_SITE, IDC_GETLIST, IDC_SETPATH, IDC_URL, IDC_SAVEPATH})
        EXPECT_FALSE(m_window.Control(id)->isEnabled()) << id;
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("正在下载第1/2个图集"));

    ClickJobButton(IDC_DOWNLOAD); // the stop request
    // The release comes after the stop request, so the picture reaches a job that has already been
    // told to end. The other way round the job could move on to item 72 first.
    release.set_value();
    ASSERT_TRUE(ServeUntil([&] { return !m_window.Jobs().JobsRunning(); }));
    m_window.Jobs().WaitForJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(download->text(), QStringLiteral("下载"));
    EXPECT_TRUE(Text(IDC_STATE1).startsWith(QStringLiteral("下载已终止：")))
        << Text(IDC_STATE1).toStdString();
    for (const int id : {IDC_SITE, IDC_GETLIST, IDC_SETPATH, IDC_URL, IDC_SAVEPATH})
        EXPECT_TRUE(m_window.Control(id)->isEnabled()) << id;
    // The second album's page was not even asked for, so the stop took effect before the next
    // album began.
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=72"), 0);
    EXPECT_TRUE(m_messages.isEmpty());
}

// A job changes its button's caption as it begins and ends. A click that
// comes just after the change was aimed at the caption before ("终止下载"
// as the download ended): it starts nothing. Half a second later the button
// starts its job again.
TEST_F(WindowTest, AJobButtonIgnoresAClickJustAfterItsCaptionChanged)
{
    QTemporaryDir save;
    m_window.SetControlText(IDC_SAVEPATH, save.path());
    // With an empty address and no list, a job that does start can only end with a message. That
    // message is the sign of a start below, and no route is needed.
    m_window.SetControlText(IDC_URL, QString());
    const struct Case
    {
        int id;
        const char* stop;
        const char* start;
    } cases[] = {
        {IDC_DOWNLOAD, "终止下载", "下载"},
        {IDC_GETLIST, "终止获取", "获取相册"},
    };
    for (const Case& c : cases)
    {
        // Messages are counted for each case, so those of the case before have to go.
        m_messages.clear();
        auto* button = static_cast<QPushButton*>(m_window.Control(c.id));
        // The download button is disabled until a list is there, and click() on a disabled button
        // does nothing. Without this the first check would pass for the wrong reason.
        button->setEnabled(true);
        // Two caption changes in a row stand in for a job that begins and ends; the button is left
        // with its start caption, changed just now.
        m_window.SetControlText(c.id, QString::fromUtf8(c.stop));
        m_window.SetControlText(c.id, QString::fromUtf8(c.start));
        button->click();
        EXPECT_FALSE(m_window.Jobs().JobsRunning()) << c.start;
        EXPECT_EQ(m_window.Core().m_nDownState, JOB_IDLE) << c.start;
        EXPECT_EQ(m_window.Core().m_nListState, JOB_IDLE) << c.start;
        // Waits until the button takes clicks again, with 100 ms to spare. Events run meanwhile,
        // so a message from a job started by mistake would have shown up by the check.
        QTest::qWait(CJobButton::kSettleMs + 100);
        EXPECT_TRUE(m_messages.isEmpty()) << c.start;

        button->click();
        ASSERT_TRUE(ServeUntil([this] { return !m_window.Jobs().JobsRunning(); }));
        m_window.Jobs().WaitForJobs();
        QCoreApplication::processEvents();
        // Exactly one message: the click after the pause started the job, and the one before it
        // left nothing behind.
        EXPECT_EQ(m_messages.size(), 1) << c.start;
    }
}

// The job thread hands in its rows while this thread waits in join() and handles no events.
// AppendGridRow therefore must not wait for the window's thread, or both would stand still; the
// rows appear once the events below are handled.
TEST_F(WindowTest, RowsFromAJobShowWhileItRuns)
{
    std::thread job(
        [this]
        {
            m_window.AppendGridRow(4, {QStringLiteral("hat")});
            m_window.AppendGridRow(9, {QStringLiteral("shoe")});
        });
    job.join();
    // No auto-size follows: the rows show on their own, a moment later.
    QDeadlineTimer deadline(5000);
    while (m_window.Grid().RowCount() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(m_window.Grid().RowCount(), 2);
    // The number shown counts the grid's rows, whereas RowPosition gives the position passed in:
    // the second row reads 0002 and belongs to record 9.
    EXPECT_EQ(CellText(1, 0), QStringLiteral("0002"));
    EXPECT_EQ(CellText(1, 1), QStringLiteral("shoe"));
    EXPECT_EQ(m_window.Grid().RowPosition(1), 9);
}

// The filter finds its text anywhere in a title and minds the letter case: "abc shoe" (record 1)
// and "xabc" (record 4) stay, "ABC" goes. Rows are numbered afresh, but each keeps its record's
// position, which is what later leads back to the right item. A row past the end gives -1.
TEST_F(WindowTest, FilteredRowsKeepTheirRecordPositions)
{
    ShowFiltered({QStringLiteral("hat"), QStringLiteral("abc shoe"), QStringLiteral("coat"),
                  QStringLiteral("sock"), QStringLiteral("xabc"), QStringLiteral("ABC"),
                  QStringLiteral("belt"), QStringLiteral("scarf"), QStringLiteral("glove"),
                  QStringLiteral("cap")},
                 QStringLiteral("abc"));
    const CMyGridCtrl& grid = m_window.Grid();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(CellText(0, 0), QStringLiteral("0001"));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("0002"));
    EXPECT_EQ(CellText(1, 1), QStringLiteral("xabc"));
    EXPECT_EQ(grid.RowPosition(0), 1);
    EXPECT_EQ(grid.RowPosition(1), 4);
    EXPECT_EQ(grid.RowPosition(2), -1);
}

TEST_F(WindowTest, SelectedGridItemsFollowCtrlAndShiftClicksInGridOrder)
{
    // Rows 0 to 6 show the records 0, 2, 3, 5, 8, 9 and 11.
    const QList<int> shown{0, 2, 3, 5, 8, 9, 11};
    QStringList titles;
    for (int i = 0; i < 12; ++i)
        titles.append(QStringLiteral("%1 %2").arg(shown.contains(i) ? u"kept" : u"gone").arg(i));
    ShowFiltered(titles, QStringLiteral("kept"));
    ASSERT_EQ(m_window.Grid().RowCount(), 7);
    EXPECT_TRUE(m_window.SelectedGridItems().isEmpty());

    // Each step builds on the selection the one before left, so their order matters. Ctrl on row 3
    // adds record 5 and makes that row the start of the next range; Shift on row 5 then takes rows
    // 3 to 5, the records 5, 8 and 9, and keeps record 2. Ctrl on row 4 takes 8 out again.
    struct Step
    {
        int row;
        Qt::KeyboardModifiers modifiers;
        QList<int> items;
    } steps[] = {
        {1, Qt::NoModifier, {2}},
        {3, Qt::ControlModifier, {2, 5}},
        {5, Qt::ShiftModifier, {2, 5, 8, 9}},
        {4, Qt::ControlModifier, {2, 5, 9}},
        {6, Qt::NoModifier, {11}},
        {2, Qt::ShiftModifier, {3, 5, 8, 9, 11}},
        {0, Qt::ControlModifier, {0, 3, 5, 8, 9, 11}},
    };
    for (const Step& step : steps)
    {
        Click(step.row, step.modifiers);
        EXPECT_EQ(m_window.SelectedGridItems(), step.items) << step.row;
        // One selected row for each item: a click selects the whole row and not a single cell.
        EXPECT_EQ(m_window.Grid().selectionModel()->selectedRows().size(), step.items.size());
    }

    // The download job asks from its own thread.
    std::future<QList<int>> fromJob =
        std::async(std::launch::async, [this] { return m_window.SelectedGridItems(); });
    // A call handed over to the window's thread can finish only while that thread handles events.
    // A plain get() at this point could leave the two threads waiting for each other.
    while (fromJob.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(fromJob.get(), (QList<int>{0, 3, 5, 8, 9, 11}));

    m_window.SelectAllGridCells();
    EXPECT_EQ(m_window.SelectedGridItems(), shown);
}

// "全选" stays ticked only while every row is selected: a click that takes
// a row out of the selection unticks it and leaves the rest selected.
TEST_F(WindowTest, SelectAllUnticksWhenARowLeavesTheSelection)
{
    ShowFiltered({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QString());
    ASSERT_EQ(m_window.Grid().RowCount(), 3);
    auto* selectAll = static_cast<QCheckBox*>(m_window.Control(IDC_SELECTALL));
    const struct Case
    {
        int row;
        Qt::KeyboardModifiers modifiers;
        QList<int> items;
    } cases[] = {
        {1, Qt::ControlModifier, {0, 2}},
        {2, Qt::NoModifier, {2}},
    };
    for (const Case& c : cases)
    {
        // Relies on the box being unticked, at the start and after the case before; a box left
        // ticked would be cleared by this click.
        selectAll->click();
        ASSERT_TRUE(selectAll->isChecked());
        ASSERT_EQ(m_window.SelectedGridItems(), (QList<int>{0, 1, 2}));
        Click(c.row, c.modifiers);
        EXPECT_FALSE(selectAll->isChecked()) << c.row;
        EXPECT_EQ(m_window.SelectedGridItems(), c.items) << c.row;
    }
}

// Both the active and the inactive colours are set, so a selected row looks the same when the
// focus is elsewhere.
TEST_F(WindowTest, GridCellsHighlightButNeverEdit)
{
    ShowFiltered({QStringLiteral("hat")}, QString());
    CMyGridCtrl& grid = m_window.Grid();
    const QPalette colours = grid.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        EXPECT_EQ(colours.color(group, QPalette::Highlight), QColor(199, 227, 227));
        EXPECT_EQ(colours.color(group, QPalette::HighlightedText), QColor(Qt::black));
    }
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid.visualRect(grid.model()->index(0, 1)).center());
    QTest::keyClick(&grid, Qt::Key_F2);
    // A cell editor would be a child widget of the viewport; none is there after a double click
    // and F2, the usual ways to open one.
    EXPECT_EQ(grid.viewport()->findChild<QWidget*>(), nullptr);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
}

// The refusal is told twice, in one message and after a prefix in the status line, and both carry
// the same text. The list button and the address box are ready for another try, while the download
// button stays disabled because nothing was listed.
TEST_F(WindowTest, RefusedAddressShowsTheMessageAndLeavesTheWindowIdle)
{
    GetList(QStringLiteral("https://shop6.taobao.com/"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表失败：") + m_messages.first());
    EXPECT_TRUE(m_window.Control(IDC_URL)->isEnabled());
    EXPECT_FALSE(m_window.Control(IDC_DOWNLOAD)->isEnabled());
}

// Enter in a history box inserts nothing; only an address that a list job
// read enters the address box, once, whatever its letter case.
TEST_F(WindowTest, HistoryBoxesHoldOnlyRememberedEntriesOnce)
{
    ServeGbk(m_server, "http://shop6.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("61"), QStringLiteral("帽子"), QStringLiteral("1")},
                          {QStringLiteral("62"), QStringLiteral("鞋子"), QStringLiteral("2")}},
                         false));
    auto* url = static_cast<QComboBox*>(m_window.Control(IDC_URL));
    const QString shop = QStringLiteral("http://shop6.taobao.com/");
    const struct
    {
        const char* typed;
        QStringList entries;
    } steps[] = {
        {"https://shop6.taobao.com/", {}}, // refused by the list job
        {"http://shop6.taobao.com/", {shop}},
        {"http://shop6.taobao.com/", {shop}},
    };
    for (const auto& step : steps)
    {
        url->setEditText(QString::fromUtf8(step.typed));
        // The last two steps end with the same status text. Without clearing it, the wait below
        // could pass on the text of the job before.
        m_window.SetControlText(IDC_STATE1, QString());
        // Enter presses the default button 1004, a moment later.
        AwaitJobButton(IDC_GETLIST);
        QTest::keyClick(url->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(ServeUntil(
            [this]
            {
                // The list job ended, listing the shop or refusing the address.
                return (Text(IDC_STATE1).startsWith(QStringLiteral("获取相册列表完成")) ||
                        Text(IDC_STATE1).startsWith(QStringLiteral("获取相册列表失败"))) &&
                       !m_window.Jobs().JobsRunning();
            }));
        m_window.Jobs().WaitForJobs();
        QCoreApplication::processEvents();
        QStringList entries;
        for (int i = 0; i < url->count(); ++i)
            entries.append(url->itemText(i));
        EXPECT_EQ(entries, step.entries) << step.typed;
        EXPECT_EQ(url->currentText(), QString::fromUtf8(step.typed));
    }
    // Two requests for three steps: the refused address didn't ask for this page, and the repeated
    // one was read again although it added no entry.
    EXPECT_EQ(m_server.Requests("http://shop6.taobao.com/?search=y&viewType=grid&pageNum=1"), 2);

    auto* path = static_cast<QComboBox*>(m_window.Control(IDC_SAVEPATH));
    path->setEditText(QStringLiteral("/typed/folder/"));
    QTest::keyClick(path->lineEdit(), Qt::Key_Return);
    // An editable combo box adds the typed text on Enter by default; here the count has to stay 0.
    EXPECT_EQ(path->count(), 0);

    // An entry that comes back, in other letters, is not shown twice; a new
    // one takes its sorted place and the typed text stays.
    m_window.AddHistory(HISTORY_PATH, QStringLiteral("/b/"));
    m_window.AddHistory(HISTORY_PATH, QStringLiteral("/a/"));
    m_window.AddHistory(HISTORY_PATH, QStringLiteral("/B/"));
    m_window.AddHistory(HISTORY_URL, QStringLiteral("HTTP://SHOP6.taobao.com/"));
    // "/B/" matches "/b/" and adds nothing, so two of the three remain, with "/a/" sorted to the
    // front although it came second.
    EXPECT_EQ(path->count(), 2);
    EXPECT_EQ(path->itemText(0), QStringLiteral("/a/"));
    EXPECT_EQ(path->currentText(), QStringLiteral("/typed/folder/"));
    EXPECT_EQ(url->count(), 1);
}

} // namespace
