// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "app/splashscreenex.h"
#include "core/versiontext.h"
#include "settings/extsettings.h"
#include "settings/programfolder.h"
#include "tests/app/windowtestfixture.h"
#include "tests/support/localsockets.h"
#include "tests/support/scopedenv.h"
#include "tools/infoservice/infoservice.h"

namespace
{

// Thirteen names, at indexes 0 to 12. Only index 11 has a name of its own, so a test can tell by
// the text alone that the Taobao entry of the service's list is selected.
const QStringList kServiceSites{
    QStringLiteral("站0"),  QStringLiteral("站1"), QStringLiteral("站2"),  QStringLiteral("站3"),
    QStringLiteral("站4"),  QStringLiteral("站5"), QStringLiteral("站6"),  QStringLiteral("站7"),
    QStringLiteral("站8"),  QStringLiteral("站9"), QStringLiteral("站10"), QStringLiteral("淘宝站"),
    QStringLiteral("站12"),
};

// Seven elements: the newest version's name, its address, five of our own.
QStringList Info(const QString& version, const QString& address)
{
    return {version,
            address,
            QStringLiteral("3"),
            QStringLiteral("4"),
            QStringLiteral("5"),
            QStringLiteral("6"),
            QStringLiteral("7")};
}

// The window started with the service address that ServiceAddress() gives;
// the program's end and the desktop's opener are recorded.
class StartupTest : public WindowTest
{
protected:
    // The recorders and the settings file must be in place before the window starts, because the
    // start-up reads the address and may already call both hooks. With the hooks replaced, an
    // announced version neither ends the test process nor opens anything on the desktop.
    void BeforeStart() override
    {
        // The service is reached directly, not through the shops' proxy.
        qputenv("no_proxy", "127.0.0.1");
        m_window.m_endProgram = [this](int code) { m_endCodes.append(code); };
        m_window.m_openUrl = [this](const QUrl& address)
        {
            m_opened.append(address);
            return true;
        };
        QFile settings(ExtSettingsPath(m_dir.path() + QLatin1Char('/')));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The file is flushed and closed when this function returns, which is soon enough here as
        // the window starts later.
        settings.write(QStringLiteral("[信息服务]\n地址1=%1\n").arg(ServiceAddress()).toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("no_proxy");
        WindowTest::TearDown();
    }
    // Called from BeforeStart, after the whole fixture has been constructed, so an override may
    // use members of its own class such as m_service.
    virtual QString ServiceAddress() = 0;

    QStringList SiteNames()
    {
        auto* site = static_cast<QComboBox*>(m_window.Control(IDC_SITE));
        QStringList names;
        for (int i = 0; i < site->count(); ++i)
            names.append(site->itemText(i));
        return names;
    }
    int SiteChoice() { return static_cast<QComboBox*>(m_window.Control(IDC_SITE))->currentIndex(); }

    // Windows made by Restart append to these same lists, so a test that starts several must clear
    // them in between.
    QList<int> m_endCodes;
    QList<QUrl> m_opened;
};

// The service runs for the whole test. The fixture's window asks it first; a test can then change
// the answers and call Restart to see how a new window takes them.
class StartupWithServiceTest : public StartupTest
{
protected:
    QString ServiceAddress() override { return m_service.Address(); }
    // Starts another window on the same program folder, so it finds the settings file already
    // written and asks the same service. A failed assertion here leaves only this helper, not the
    // calling test.
    void Restart()
    {
        m_restarted = std::make_unique<CVantrelDlg>();
        m_restarted->m_bSplashFades = false;
        m_restarted->m_showMessage = [this](const QString& text) { m_messages.append(text); };
        m_restarted->m_endProgram = [this](int code) { m_endCodes.append(code); };
        m_restarted->m_openUrl = [this](const QUrl& address)
        {
            m_opened.append(address);
            return true;
        };
        m_restarted->OnInitDialog(m_dir.path());
        ASSERT_TRUE(ServeUntil([this] { return m_restarted->Core().m_bReady == 1; }));
    }

    // One answer made of two lists: the seven elements of Info, then the thirteen site names.
    CInfoService m_service{{{Info(QStringLiteral("14.12.07.01#today"),
                                  QStringLiteral("https://example.org/kestrow.deb")),
                             kServiceSites}}};
    // Declared after m_service so that the window is destroyed while the service still exists.
    std::unique_ptr<CVantrelDlg> m_restarted;
};

TEST_F(StartupWithServiceTest, TheServiceGivesTheSiteNamesAndTheServiceLine)
{
    EXPECT_EQ(SiteNames(), kServiceSites);
    EXPECT_EQ(SiteChoice(), kSiteTaobao);
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_FALSE(m_window.Control(IDC_UPDATELINK)->isVisibleTo(&m_window));
    EXPECT_TRUE(Text(IDC_SERVICE).endsWith(QStringLiteral("\tSrv Info:1_1")));
    // The tab and "Srv Info:1_1" take 13 characters, so a size above 14 means that at least two
    // characters stand before them.
    EXPECT_GT(Text(IDC_SERVICE).size(), 14);
    EXPECT_TRUE(m_endCodes.isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(m_opened.isEmpty());
}

// Records when the start-up picture and the window show and hide.
class CShowRecorder : public QObject
{
public:
    explicit CShowRecorder(const QWidget& window) : m_window(window) {}
    QStringList m_events;

protected:
    // Installed on the application, the filter sees the events of every widget. Those of other
    // widgets, such as the window's controls, get no name and are dropped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        const char* name = nullptr;
        // The picture is known by its type, since it is created only during the start-up, after
        // the recorder. The window already exists and is known by its address.
        if (qobject_cast<CSplashScreenEx*>(watched) != nullptr)
            name = "picture";
        else if (watched == &m_window)
            name = "window";
        if (name != nullptr)
            m_events.append(QStringLiteral("%1 %2").arg(
                QString::fromLatin1(name), event->type() == QEvent::Show ? u"shows" : u"hides"));
        // False lets the event go on to its receiver; true would swallow it and change what is
        // being watched.
        return false;
    }

private:
    const QWidget& m_window;
};

// However fast the service answers, the start-up picture shows first, fades
// in whole and out again, and only then the window shows: it is never
// painted behind the picture.
TEST_F(StartupWithServiceTest, TheWindowShowsOnlyWhenTheStartUpPictureHasGone)
{
    // Restart does not serve here: it turns the fade off, and the recorder has to be installed
    // between the window's construction and its start.
    CVantrelDlg window;
    window.m_endProgram = [this](int code) { m_endCodes.append(code); };
    CShowRecorder recorder(window);
    qApp->installEventFilter(&recorder);
    double fullest = 0;
    window.OnInitDialog(m_dir.path());
    ASSERT_TRUE(ServeUntil(
        [&window, &fullest]
        {
            // The opacity is sampled each time the condition is checked, and the highest value is
            // kept. Once the picture has gone, findChild gives null and the maximum stays as it
            // was.
            if (const auto* picture = window.findChild<CSplashScreenEx*>())
                fullest = std::max(fullest, picture->windowOpacity());
            return window.Core().m_bReady == 1;
        }));
    qApp->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.m_events,
              (QStringList{QStringLiteral("picture shows"), QStringLiteral("picture hides"),
                           QStringLiteral("window shows")}));
    EXPECT_EQ(fullest, 1.0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(static_cast<QComboBox*>(window.Control(IDC_SITE))->currentText(),
              QStringLiteral("淘宝站"));
    EXPECT_TRUE(m_endCodes.isEmpty());
}

TEST_F(StartupWithServiceTest, ANewerVersionIsAnnouncedOpenedAndEndsTheProgram)
{
    const struct
    {
        const char* version;
        const char* address;
        bool opened;
    } cases[] = {
        {"14.12.07.02", "https://example.org/kestrow.deb", true},
        {"9.0#any remark", "http://example.org/kestrow.deb", true},
        // A newer version whose address is no web address ends the program
        // without handing the address to the opener.
        {"14.12.08", "file:///usr/bin/sh", false},
    };
    for (const auto& c : cases)
    {
        m_service.SetAnswers(
            {{Info(QString::fromUtf8(c.version), QString::fromUtf8(c.address)), kServiceSites}});
        // Without clearing, the end code of the case before would satisfy the wait below at once,
        // and the message count would be 2 in the second case.
        m_messages.clear();
        m_opened.clear();
        m_endCodes.clear();
        Restart();
        ASSERT_TRUE(ServeUntil([this] { return !m_endCodes.isEmpty(); })) << c.version;
        EXPECT_EQ(m_endCodes, QList<int>{0});
        // isVisibleTo asks whether the link would show if its window did, so the check does not
        // depend on the window itself being on the screen.
        EXPECT_TRUE(m_restarted->Control(IDC_UPDATELINK)->isVisibleTo(m_restarted.get()));
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_FALSE(m_messages[0].isEmpty());
        EXPECT_EQ(m_opened.size(), c.opened ? 1 : 0) << c.version;
        if (c.opened)
        {
            EXPECT_EQ(m_opened[0], QUrl(QString::fromUtf8(c.address)));
        }
    }
}

TEST_F(StartupWithServiceTest, AnAnswerWithoutSevenElementsLeavesTheBuiltInNames)
{
    // The version 99 and a web address would be worth announcing, so the empty m_endCodes below
    // shows that the shortened list was not used.
    QStringList six = Info(QStringLiteral("99"), QStringLiteral("https://example.org/"));
    six.removeLast();
    m_service.SetAnswers({{six, kServiceSites}});
    Restart();
    CVantrelDlg& window = *m_restarted;
    auto* site = static_cast<QComboBox*>(window.Control(IDC_SITE));
    // The site list in the answer was complete with 13 names, yet the box holds the 19 built-in
    // ones: a bad first list discards the second too.
    EXPECT_EQ(site->count(), 19);
    EXPECT_EQ(site->currentText(), QStringLiteral("淘宝天猫1688"));
    // Fewer than two elements: no update check, and no service line.
    EXPECT_TRUE(m_endCodes.isEmpty());
    EXPECT_TRUE(window.ControlText(IDC_SERVICE).isEmpty());
}

// The window starts with an address where the connection is refused, so the start-up must finish
// without any answer.
class StartupRefusedTest : public StartupTest
{
protected:
    QString ServiceAddress() override { return RefusedAddress(QStringLiteral("/kestrow/start")); }
};

TEST_F(StartupRefusedTest, AServiceThatRefusesLeavesTheBuiltInNamesAndTaobao)
{
    EXPECT_EQ(SiteNames().size(), 19);
    // The same index is expected as with the service's 13 names: the choice goes by position, and
    // only the text at that position differs.
    EXPECT_EQ(SiteChoice(), kSiteTaobao);
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_TRUE(Text(IDC_SERVICE).isEmpty());
    EXPECT_TRUE(m_endCodes.isEmpty());
}

// Where the save path box starts, by the kind of program folder: only a
// portable folder (the current folder, holding soft.dat) keeps the pictures
// beside the program's own files. The others offer the documents folder and
// make nothing in the home folder before a download does.
TEST(StartupFolderTest, OnlyAPortableFolderIsTheSavePath)
{
    enum Folder
    {
        kUserData, // the per-user data folder
        kNamed,    // a folder named by --home or KESTROW_HOME
    };
    const struct
    {
        const char* name;
        Folder folder;
        bool bStartedThere; // the current folder is the program folder
        bool bHoldsSoftDat; // soft.dat is there before the start
        bool bSavesThere;
    } cases[] = {
        {"per-user data folder", kUserData, false, true, false},
        {"named folder holding soft.dat", kNamed, false, true, false},
        {"named folder, first start", kNamed, false, false, false},
        {"current folder named, first start", kNamed, true, false, false},
        {"portable folder", kNamed, true, true, true},
    };
    for (const auto& c : cases)
    {
        QTemporaryDir home;
        const ScopedEnv homeVariable("HOME", home.path().toUtf8());
        // With both XDG variables unset, Qt derives the data and documents folders from HOME, so
        // they lie in the temporary home and not in that of the user running the tests.
        const ScopedEnv dataVariable("XDG_DATA_HOME", std::nullopt);
        const ScopedEnv configVariable("XDG_CONFIG_HOME", std::nullopt);
        QTemporaryDir named;
        const QString appDir =
            c.folder == kUserData
                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                : named.path();
        ASSERT_EQ(MakeProgramFolder(appDir), QString()) << c.name;
        if (c.bHoldsSoftDat)
        {
            ST_SOFTDATA settings{};
            // Called only for its effect on the folder, which holds soft.dat afterwards; the
            // loaded settings are not used.
            LoadSettings(settings, appDir + QLatin1Char('/'));
        }
        const QString previous = QDir::currentPath();
        QDir::setCurrent(c.bStartedThere ? appDir : QDir::tempPath());
        InitNetwork(appDir + QLatin1Char('/'));
        // Taken after the program folder is made, so that only the window's own doings count.
        // Without QDir::Hidden the listing skips dot names such as .local, but a new Documents
        // folder would show.
        const QStringList homeBefore =
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        {
            CVantrelDlg window;
            window.m_showMessage = [](const QString&) {};
            window.m_bSplashFades = false;
            window.OnInitDialog(appDir);
            ASSERT_TRUE(ServeUntil([&window] { return window.Core().m_bReady == 1; }));
            EXPECT_EQ(window.Core().m_strAppDir, appDir + QLatin1Char('/')) << c.name;
            EXPECT_EQ(window.ControlText(IDC_SAVEPATH),
                      c.bSavesThere ? appDir + QLatin1Char('/')
                                    : home.path() + QStringLiteral("/Documents/Mirrabel/"))
                << c.name;
        }
        // The window has been destroyed by now, so the comparison below also covers anything it
        // makes while closing.
        QDir::setCurrent(previous);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore)
            << c.name;
    }
}

// The window under test starts only in the test itself, so that it can act
// while the start-up waits for a service that never answers.
class StartupSilentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        InitNetwork(m_dir.path() + QLatin1Char('/'));
        QFile settings(ExtSettingsPath(m_dir.path() + QLatin1Char('/')));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[信息服务]\n地址1=%1\n")
                           .arg(m_silent.Url(QStringLiteral("/kestrow/start")))
                           .toUtf8());
        // The window starts within this same function, so the text must reach the disk now and not
        // when the QFile goes out of scope.
        settings.close();
        m_window.m_endProgram = [this](int code) { m_endCodes.append(code); };
        m_window.OnInitDialog(m_dir.path());
        // Once the listener has a connection, the request is under way and the tests act in the
        // middle of the start-up. The wait runs no event loop, so connecting must not need one.
        ASSERT_EQ(m_silent.Connected().wait_for(std::chrono::seconds(20)),
                  std::future_status::ready);
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QTemporaryDir m_dir;
    QString m_previous;
    SilentListener m_silent;
    QList<int> m_endCodes;
    // Declared last and so destroyed first, while the listener, the recorded codes and the folder
    // it uses still exist.
    CVantrelDlg m_window;
};

TEST_F(StartupSilentTest, TheWindowWaitsHiddenThenGivesUpOnASilentService)
{
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(m_window.Core().m_bReady, 0);
    // A click on 1004 before the start-up has ended does nothing.
    m_window.SetControlText(IDC_URL, QStringLiteral("http://shop1.taobao.com/"));
    static_cast<QPushButton*>(m_window.Control(IDC_GETLIST))->click();
    EXPECT_EQ(m_window.Core().m_nListState, JOB_IDLE);
    EXPECT_FALSE(m_window.Jobs().JobsRunning());

    // No answer ever comes, so this wait ends only when the start-up gives up by itself; the
    // built-in 19 names then remain.
    ASSERT_TRUE(ServeUntil([this] { return m_window.Core().m_bReady == 1; }));
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(static_cast<QComboBox*>(m_window.Control(IDC_SITE))->count(), 19);
    EXPECT_TRUE(m_endCodes.isEmpty());
}

TEST_F(StartupSilentTest, EscapeOnTheStartUpPictureEndsTheProgram)
{
    auto* splash = m_window.findChild<CSplashScreenEx*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the end code can be checked at once without
    // running the event loop.
    QCoreApplication::sendEvent(splash, &escape);
    EXPECT_EQ(m_endCodes, QList<int>{0});
    EXPECT_FALSE(m_window.isVisible());
}

TEST(SplashScreen, ItsShapeLeavesOutTheKeyColour)
{
    CSplashScreenEx splash(QStringLiteral("text"), nullptr);
    EXPECT_EQ(splash.size(), QSize(300, 167));
    // The picture is 300 wide, so x = 150 is its middle column. The point at the top of that
    // column belongs to the shape while (0, 0) does not: the corner is cut out, not the whole top
    // row.
    const QRegion shape = splash.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))); // a rounded corner
    EXPECT_TRUE(shape.contains(QPoint(150, 80)));
    EXPECT_TRUE(shape.contains(QPoint(150, 0)));
}

} // namespace
