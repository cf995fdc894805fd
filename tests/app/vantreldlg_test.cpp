#include "app/vantreldlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/mygridctrl.h"
#include "core/controlids.h"
#include "net/netenvironment.h"
#include "tests/list/listtestfixture.h"

namespace
{

class WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        InitNetwork(m_dir.path() + QLatin1Char('/'));
        qputenv("http_proxy", m_server.Url("").toUtf8());
        m_window.m_showMessage = [this](const QString& text) { m_messages.append(text); };
        m_window.OnInitDialog();
    }
    void TearDown() override
    {
        qunsetenv("http_proxy");
        QDir::setCurrent(m_previous);
    }

    QString Text(int id) { return m_window.ControlText(id); }

    // Clicks 1004 with the address and serves the window until the job ends.
    void GetList(const QString& address)
    {
        m_window.SetControlText(IDC_URL, address);
        static_cast<QPushButton*>(m_window.Control(IDC_GETLIST))->click();
        while (m_window.Core().JobsRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_window.Core().WaitForJobs();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QString m_previous;
    TestHttpServer m_server;
    CVantrelDlg m_window;
    QStringList m_messages;
};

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
    EXPECT_EQ(m_window.minimumSize(), m_window.maximumSize());
    EXPECT_EQ(Text(IDC_SAVEPATH), m_dir.path() + QLatin1Char('/'));
    const CMyGridCtrl& grid = m_window.Grid();
    EXPECT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
    EXPECT_EQ(grid.columnWidth(1), 575);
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
        EXPECT_EQ(m_window.Control(IDC_LISTTYPE)->isVisibleTo(&m_window), c.expected == 0)
            << c.address;
        EXPECT_EQ(m_window.Core().m_nSite, 11);
    }
}

TEST_F(WindowTest, ListJobFillsTheGridAndReturnsTheButtons)
{
    ServeGbk(m_server, "http://shop6.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("61"), QStringLiteral("帽子"), QStringLiteral("1")},
                          {QStringLiteral("62"), QStringLiteral("鞋子"), QStringLiteral("2")}},
                         false));
    GetList(QStringLiteral("http://shop6.taobao.com/"));
    const CMyGridCtrl& grid = m_window.Grid();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("0001"));
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("0002"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("鞋子"));
    EXPECT_EQ(grid.RowPosition(1), 1);
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_EQ(Text(IDC_ALBUMBOX), QStringLiteral("相册列表(共2个)"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表完成，共2个"));
    EXPECT_TRUE(m_window.Control(IDC_DOWNLOAD)->isEnabled());
    EXPECT_FALSE(m_window.Control(IDC_NOTICE)->isVisible());
    EXPECT_TRUE(m_messages.isEmpty());

    // Select all, then clear it.
    auto* selectAll = m_window.Control(IDC_SELECTALL);
    selectAll->setProperty("checked", true);
    EXPECT_EQ(m_window.Grid().selectionModel()->selectedRows().size(), 2);
    selectAll->setProperty("checked", false);
    EXPECT_TRUE(m_window.Grid().selectionModel()->selectedRows().isEmpty());
}

TEST_F(WindowTest, RefusedAddressShowsTheMessageAndLeavesTheWindowIdle)
{
    GetList(QStringLiteral("https://shop6.taobao.com/"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表完成，共0个"));
    EXPECT_TRUE(m_window.Control(IDC_URL)->isEnabled());
    EXPECT_FALSE(m_window.Control(IDC_DOWNLOAD)->isEnabled());
}

} // namespace
