// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgwebopen.h"

#include <sys/stat.h>

#include <chrono>
#include <future>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>

#include "app/dialogunits.h"
#include "settings/programoptions.h"
#include "tests/app/dialoglayoutcheck.h"
#include "tests/app/logintestfixture.h"

namespace
{

using Dlg = CDlgWebOpen;

class DlgWebOpenTest : public LoginWindowTest
{
protected:
    QRect Place(int id) const { return m_pDialog->Control(id)->geometry(); }
    QRect Units(int x, int y, int width, int height) const
    {
        return DialogUnitsToPixels(m_pDialog->font(), x, y, width, height);
    }
};

// A start address is opened at once; without one the clipboard's text waits
// in the address line until the user opens it.
TEST_F(DlgWebOpenTest, OpeningShowsTheStartAddressOrTheClipboard)
{
    m_server.Route("/start.htm", TestHttpServer::Body("start"));
    const QString start = m_server.Url("/start.htm");
    const struct Case
    {
        QString startAddress;
        QString clipboard;
        QString shown;
        bool bLoads;
    } cases[] = {
        {start, QStringLiteral("http://elsewhere.example/"), start, true},
        {QString(), start, start, false},
        {QString(), QString(), QString(), false},
    };
    for (const Case& c : cases)
    {
        QGuiApplication::clipboard()->setText(c.clipboard);
        Open(c.startAddress);
        EXPECT_EQ(Url()->text(), c.shown) << c.startAddress.toStdString();
        EXPECT_EQ(Page().requestedUrl().toString(), c.bLoads ? start : QString())
            << c.startAddress.toStdString();
        if (c.bLoads)
        {
            EXPECT_TRUE(ServeUntil([&] { return m_server.Requests("/start.htm") == 1; }));
        }
        Close();
    }
    EXPECT_EQ(m_server.Requests("/start.htm"), 1);
}

// "打开" and the Enter key open the address line's text; an address typed
// without its scheme is an http address.
TEST_F(DlgWebOpenTest, OpenAndEnterLoadTheAddressLine)
{
    m_server.Route("/clip.htm", TestHttpServer::Body("clip"));
    const struct Case
    {
        QString text;
        bool bEnter;
    } cases[] = {
        {m_server.Url("/clip.htm"), false},
        {m_server.Url("/clip.htm"), true},
        {QStringLiteral("127.0.0.1:%1/clip.htm").arg(m_server.Port()), false},
    };
    int expected = 0;
    for (const Case& c : cases)
    {
        QGuiApplication::clipboard()->setText(c.text);
        Open(QString());
        if (c.bEnter)
            QTest::keyClick(Url(), Qt::Key_Return);
        else
            static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_OPEN))->click();
        ++expected;
        EXPECT_TRUE(ServeUntil([&] { return m_server.Requests("/clip.htm") == expected; }))
            << c.text.toStdString();
        EXPECT_EQ(Page().requestedUrl().toString(), m_server.Url("/clip.htm"));
        Close();
    }
}

TEST_F(DlgWebOpenTest, LooksAsLaidOut)
{
    Open(QString());
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("登录成功后手动关闭对话框"));
    EXPECT_EQ(m_pDialog->size(), Units(0, 0, 470, 381).size());
    EXPECT_TRUE(m_pDialog->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint));
    EXPECT_NE(m_pDialog->minimumSize(), m_pDialog->maximumSize());
    auto* open = static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_OPEN));
    EXPECT_EQ(open->text(), QStringLiteral("打开"));
    EXPECT_TRUE(open->isDefault());
    EXPECT_EQ(Place(Dlg::IDC_BROWSER), Units(0, 29, 470, 352));
    EXPECT_EQ(Place(Dlg::IDC_URL).topLeft(), Units(27, 2, 410, 12).topLeft());
    const auto* instruction = static_cast<QLabel*>(m_pDialog->Control(Dlg::IDC_INSTRUCTION));
    EXPECT_EQ(instruction->text(), QStringLiteral("登录成功后手动关闭对话框"));
    EXPECT_LT(instruction->geometry().bottom(), Place(Dlg::IDC_BROWSER).top());
    ExpectCaptionsFitWithoutOverlap(*m_pDialog);
}

// The browser fills the window below the address line, the button keeps its
// size at the right edge and the address line ends 5 pixels before it.
TEST_F(DlgWebOpenTest, ResizingKeepsTheButtonAtTheRightEdge)
{
    Open(QString());
    const QRect url = Place(Dlg::IDC_URL);
    const QSize button = Place(Dlg::IDC_OPEN).size();
    const int browserTop = Place(Dlg::IDC_BROWSER).top();
    for (const QSize size : {QSize(260, 200), QSize(1200, 900), m_pDialog->size()})
    {
        m_pDialog->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(m_pDialog->size(), size);
        EXPECT_EQ(Place(Dlg::IDC_BROWSER),
                  QRect(0, browserTop, size.width(), size.height() - browserTop));
        const QRect open = Place(Dlg::IDC_OPEN);
        EXPECT_EQ(open.size(), button);
        EXPECT_EQ(open.x() + open.width(), size.width());
        const QRect line = Place(Dlg::IDC_URL);
        EXPECT_EQ(line.topLeft(), url.topLeft());
        EXPECT_EQ(line.height(), url.height());
        EXPECT_EQ(line.x() + line.width(), open.x() - 5) << size.width();
    }
}

TEST_F(DlgWebOpenTest, EscapeAndTheCaptionButtonClose)
{
    for (const bool bEscape : {true, false})
    {
        Open(QString());
        if (bEscape)
            QTest::keyClick(Url(), Qt::Key_Escape);
        else
            m_pDialog->close();
        EXPECT_FALSE(m_pDialog->isVisible()) << bEscape;
        EXPECT_EQ(m_pDialog->result(), QDialog::Rejected) << bEscape;
        m_pDialog.reset();
    }
}

// Keys go to the page first. Escape, which a page leaves alone, closes the
// window there too; Enter does not open the address line as long as the
// browser has the focus.
TEST_F(DlgWebOpenTest, KeysThePageLeavesAloneReachTheWindowButEnter)
{
    m_server.Route("/page.htm", ScriptPage(""));
    const QString page = m_server.Url("/page.htm");
    Open(page);
    ASSERT_TRUE(ServeUntilReady());
    Url()->setText(m_server.Url("/other.htm"));
    QWidget* browser = m_pDialog->Control(Dlg::IDC_BROWSER);
    browser->setFocus();
    QWidget* keys = browser->focusProxy() != nullptr ? browser->focusProxy() : browser;
    QTest::keyClick(keys, Qt::Key_Return);
    QTest::keyClick(keys, Qt::Key_Escape);
    // The page answers the keys in order: Enter has been dealt with once
    // Escape has closed the window.
    ASSERT_TRUE(ServeUntil([&] { return !m_pDialog->isVisible(); }));
    EXPECT_EQ(Page().requestedUrl().toString().toStdString(), page.toStdString());
}

// The hook the main window calls: the window runs modally over its owner on
// the start address until the user closes it.
TEST_F(DlgWebOpenTest, OpenLoginWindowRunsTheWindowModallyOverItsOwner)
{
    m_server.Route("/start.htm", TestHttpServer::Body("start"));
    QWidget owner;
    owner.show();
    QString shown;
    const QWidget* shownOwner = nullptr;
    QDeadlineTimer deadline(std::chrono::seconds(20));
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout,
                     [&]
                     {
                         QWidget* window = QApplication::activeModalWidget();
                         if (window == nullptr ||
                             (m_server.Requests("/start.htm") == 0 && !deadline.hasExpired()))
                             return;
                         shown = window->windowTitle();
                         shownOwner = window->parentWidget();
                         window->close();
                     });
    user.start();
    OpenLoginWindow(m_server.Url("/start.htm"), AppDir(), &owner);
    EXPECT_EQ(shown, QStringLiteral("登录成功后手动关闭对话框"));
    EXPECT_EQ(shownOwner, &owner);
    EXPECT_EQ(m_server.Requests("/start.htm"), 1);
}

// The window the hook opens lies whole on the screen, title bar included,
// however tall the window would be, centred on its owner as far as the
// screen allows; the title given is also the line above the page.
TEST_F(DlgWebOpenTest, OpenLoginWindowPlacesTheWindowWholeOnTheScreen)
{
    m_server.Route("/start.htm", TestHttpServer::Body("start"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 200);
    const struct Case
    {
        QPoint ownerAt;
        bool bCentred; // the window fits centred on its owner
    } cases[] = {
        {area.center() - QPoint(150, 100), true},
        {area.topLeft(), false},
        {area.bottomRight() - QPoint(299, 199), false},
    };
    for (const Case& c : cases)
    {
        owner.move(c.ownerAt);
        owner.show();
        QRect placed;
        QString line;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout,
                         [&]
                         {
                             auto* window = qobject_cast<CDlgWebOpen*>(
                                 QApplication::activeModalWidget());
                             if (window == nullptr)
                                 return;
                             placed = window->frameGeometry();
                             line = static_cast<QLabel*>(window->Control(Dlg::IDC_INSTRUCTION))
                                        ->text();
                             window->close();
                         });
        user.start();
        OpenLoginWindow(m_server.Url("/start.htm"), AppDir(), &owner,
                        QStringLiteral("需要登录：登录成功后关闭此窗口"));
        EXPECT_TRUE(area.contains(placed)) << placed.y() << " " << placed.height();
        if (c.bCentred)
        {
            EXPECT_LE((placed.center() - owner.frameGeometry().center()).manhattanLength(), 2);
        }
        EXPECT_EQ(line, QStringLiteral("需要登录：登录成功后关闭此窗口"));
    }
}

// While a page loads the bar shows above it, where nothing covers it: the
// browser draws its page over whatever lies inside it.
TEST_F(DlgWebOpenTest, TheLoadingBarShowsUncoveredWhileAPageLoads)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    m_server.Route("/slow.htm",
                   [released](const httplib::Request& request, httplib::Response& response)
                   {
                       released.wait_for(std::chrono::seconds(20));
                       ScriptPage("")(request, response);
                   });
    Open(m_server.Url("/slow.htm"));
    QWidget* progress = m_pDialog->Control(Dlg::IDC_PROGRESS);
    ASSERT_TRUE(ServeUntil([&] { return progress->isVisible(); }));
    // The page's own drawing surface exists once the page has started.
    ServeUntil([&] { return m_pDialog->Control(Dlg::IDC_BROWSER)->focusProxy() != nullptr; });
    const QPoint middle = progress->mapTo(m_pDialog.get(), progress->rect().center());
    EXPECT_EQ(m_pDialog->childAt(middle), progress);
    EXPECT_GE(progress->height(), 2);
    EXPECT_EQ(progress->width(), m_pDialog->width());
    release.set_value();
    EXPECT_TRUE(ServeUntilReady());
    EXPECT_TRUE(ServeUntil([&] { return !progress->isVisible(); }));
}

// The browser's folder holds logins: readable by the user alone, also when
// it was there before with wider rights.
TEST_F(DlgWebOpenTest, BrowserFolderIsOwnerOnly)
{
    for (const bool bExisting : {false, true})
    {
        const QString appDir =
            AppDir() + (bExisting ? QStringLiteral("existing/") : QStringLiteral("new/"));
        ASSERT_TRUE(QDir().mkdir(appDir));
        const QString folder = appDir + QStringLiteral("browser");
        if (bExisting)
        {
            ASSERT_TRUE(QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther));
        }
        const CDlgWebOpen dialog(QString(), appDir);
        struct stat info
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << bExisting;
    }
}

// A login's steps stay in the one window: a page that opens a new window
// opens it here, and the address line follows the page through redirects.
TEST_F(DlgWebOpenTest, NewWindowsAndRedirectsStayInTheWindowAndItsAddressLine)
{
    m_server.Route("/start.htm", ScriptPage(""));
    m_server.Route("/old.htm", TestHttpServer::Redirect("/new.htm"));
    m_server.Route("/new.htm", ScriptPage("document.title='moved';"));
    m_server.Route("/second.htm", ScriptPage("document.title='second';"));
    Open(m_server.Url("/start.htm"));
    ASSERT_TRUE(ServeUntilReady());
    Page().runJavaScript(QStringLiteral("window.open('/second.htm', '_blank');"));
    ASSERT_TRUE(ServeUntil([&] { return Page().title() == QStringLiteral("second"); }));
    EXPECT_EQ(Url()->text(), m_server.Url("/second.htm"));

    Url()->setText(m_server.Url("/old.htm"));
    m_pDialog->OnOpen();
    ASSERT_TRUE(ServeUntil([&] { return Page().title() == QStringLiteral("moved"); }));
    EXPECT_EQ(Url()->text(), m_server.Url("/new.htm"));
    // The bar that showed while the page loaded goes once it has.
    QWidget* progress = m_pDialog->Control(Dlg::IDC_PROGRESS);
    EXPECT_TRUE(ServeUntil([&] { return !progress->isVisible(); }));
}

// In today's mode the browser is the same visitor as the program's fetches:
// it sends the identity kestrow.ini keeps; otherwise its own.
TEST_F(DlgWebOpenTest, TodaysModeGivesTheBrowserTheProgramsIdentity)
{
    ST_PROGRAMOPTIONS options;
    options.strUserAgent =
        QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Chrome/102 Safari/537.36");
    for (const bool bToday : {false, true})
    {
        options.bTodayPages = bToday;
        ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
        const CDlgWebOpen dialog(QString(), AppDir());
        const auto* view = dialog.findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        const QString agent = view->page()->profile()->httpUserAgent();
        EXPECT_EQ(agent == options.strUserAgent, bToday) << agent.toStdString();
        EXPECT_TRUE(view->page()->profile()->httpAcceptLanguage().startsWith(u"zh-CN"));
    }
}

// The browser's own pages speak the window's language: a page that cannot
// be reached is told in Chinese.
TEST_F(DlgWebOpenTest, TheBrowsersOwnPagesSpeakTheWindowsLanguage)
{
    m_pDialog = std::make_unique<CDlgWebOpen>(QStringLiteral("http://127.0.0.1:1/"), AppDir());
    m_pDialog->show();
    QString text;
    ASSERT_TRUE(ServeUntil(
        [&]
        {
            bool bAnswered = false;
            Page().runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                 [&](const QVariant& result)
                                 {
                                     text = result.toString();
                                     bAnswered = true;
                                 });
            ServeUntil([&] { return bAnswered; });
            return text.contains(QStringLiteral("127.0.0.1"));
        }));
    EXPECT_TRUE(text.contains(QStringLiteral("无法访问"))) << text.toStdString();
}

} // namespace
