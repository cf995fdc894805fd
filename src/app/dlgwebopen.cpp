// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgwebopen.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "app/clipboardtext.h"
#include "app/cookiemirror.h"
#include "app/pushbutton.h"
#include "app/windowplacement.h"
#include "core/uitranslation.h"
#include "net/netenvironment.h"
#include "settings/programoptions.h"

namespace
{

// Pixels between the address line and the button at every size.
constexpr int kUrlGap = 5;
// The loading bar's height, in the gap above the page.
constexpr int kProgressHeight = 3;

// The browser's storage and cache, in the program folder and readable by
// the user alone from the moment the folder exists.
std::unique_ptr<QWebEngineProfile> CreateProfile(const QString& strAppDir)
{
    const QString folder = strAppDir + QStringLiteral("browser");
    constexpr QFile::Permissions kOwnerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkdir(folder, kOwnerOnly);
    QFile::setPermissions(folder, kOwnerOnly);
    auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("login"));
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(folder + QStringLiteral("/cache"));
    // The cookie file is the one store of the login's cookies: the browser
    // keeps none of its own between windows, starts with the file's and
    // writes every change into it, so the browser never shows a login that
    // the program's own requests no longer carry.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // Sites answer in the window's language.
    const QString tag = BrowserLanguageTag(CurrentUiLanguage());
    profile->setHttpAcceptLanguage(QStringLiteral("%1,%2;q=0.9").arg(tag, tag.left(2)));
    // In today's mode the browser and the program's fetches are one visitor
    // to the sites, so a login or a passed check holds for both.
    if (const ST_PROGRAMOPTIONS options = ReadProgramOptions(strAppDir); options.bTodayPages)
        profile->setHttpUserAgent(options.strUserAgent);
    return profile;
}

// The login window's page: a link or a script that opens a new window opens
// it here, in the one window the user watches, as a login's steps expect.
class CLoginPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

} // namespace

CDlgWebOpen::CDlgWebOpen(const QString& startAddress, const QString& strAppDir, QWidget* parent)
    : QDialog(parent), m_pProfile(CreateProfile(strAppDir))
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The cookies go in before the first page is asked for.
    if (std::shared_ptr<CCookieStore> store = SharedCookieStore())
        m_pCookies = std::make_unique<CCookieMirror>(*m_pProfile->cookieStore(), std::move(store));
    m_pPage = std::make_unique<CLoginPage>(m_pProfile.get());
    CreateControls();
    SetInstruction(tr("登录成功后手动关闭对话框"));
    if (startAddress.isEmpty())
    {
        m_pUrl->setText(GetClipboardText());
    }
    else
    {
        m_pUrl->setText(startAddress);
        OnOpen();
    }
}

CDlgWebOpen::~CDlgWebOpen() = default;

void CDlgWebOpen::CreateControls()
{
    FitToCaption(m_controls.Place(-1, new QLabel(tr("网址："), this), 2, 4, 24, 9));
    m_pUrl = m_controls.Place(IDC_URL, new QLineEdit(this), 27, 2, 410, 12);
    m_pOpen = m_controls.Place(IDC_OPEN, new CPushButton(tr("打开"), this), 438, 1, 32, 14);
    FitToCaption(m_pOpen);
    m_pOpen->setDefault(true);
    m_pInstruction =
        m_controls.Place(IDC_INSTRUCTION, new QLabel(this), 2, 17, 466, 10);
    m_pBrowser = m_controls.Place(IDC_BROWSER, new QWebEngineView(this), 0, 29, 470, 352);
    m_pBrowser->setPage(m_pPage.get());
    // A thin bar across the window just above the page while it loads. The
    // browser draws its page over every widget inside it, so the bar lies
    // beside it, not in it.
    m_pProgress = new QProgressBar(this);
    m_controls.Place(IDC_PROGRESS, m_pProgress, 0, 0, 0, 0);
    m_pProgress->setTextVisible(false);
    m_pProgress->setRange(0, 100);
    m_pProgress->hide();
    resize(DialogUnitsToPixels(font(), 0, 0, 470, 381).size());
    connect(m_pOpen, &QPushButton::clicked, this, [this] { OnOpen(); });
    // Escape closes the window wherever the focus is: the browser would take
    // the key for its page first and leave it there.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QDialog::reject);
    // The address line shows where the page is, after redirects and links.
    connect(m_pPage.get(), &QWebEnginePage::urlChanged, this,
            [this](const QUrl& url)
            {
                if (!url.isEmpty())
                    m_pUrl->setText(url.toString());
            });
    connect(m_pPage.get(), &QWebEnginePage::loadStarted, m_pProgress,
            [this]
            {
                m_pProgress->setValue(0);
                m_pProgress->show();
            });
    connect(m_pPage.get(), &QWebEnginePage::loadProgress, m_pProgress, &QProgressBar::setValue);
    connect(m_pPage.get(), &QWebEnginePage::loadFinished, m_pProgress, &QProgressBar::hide);
}

void CDlgWebOpen::OnOpen()
{
    // A typed address may leave out its scheme, as the user is used to from
    // browsers.
    const QUrl address = QUrl::fromUserInput(m_pUrl->text());
    if (address.isValid())
        m_pBrowser->load(address);
}

void CDlgWebOpen::SetInstruction(const QString& text)
{
    setWindowTitle(text);
    m_pInstruction->setText(text);
}

void CDlgWebOpen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize size = event->size();
    const QRect browser = m_pBrowser->geometry();
    m_pBrowser->setGeometry(browser.left(), browser.top(), size.width() - browser.left(),
                            size.height() - browser.top());
    m_pProgress->setGeometry(0, browser.top() - kProgressHeight, size.width(), kProgressHeight);
    const QRect instruction = m_pInstruction->geometry();
    m_pInstruction->setGeometry(instruction.left(), instruction.top(),
                                size.width() - 2 * instruction.left(), instruction.height());
    m_pOpen->move(size.width() - m_pOpen->width(), m_pOpen->y());
    const QRect url = m_pUrl->geometry();
    m_pUrl->setGeometry(url.left(), url.top(), m_pOpen->x() - kUrlGap - url.left(), url.height());
}

void CDlgWebOpen::keyPressEvent(QKeyEvent* event)
{
    const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (bEnter && m_pBrowser->isAncestorOf(focusWidget()))
        return;
    QDialog::keyPressEvent(event);
}

void OpenLoginWindow(const QString& startAddress, const QString& strAppDir, QWidget* parent,
                     const QString& title)
{
    CDlgWebOpen dialog(startAddress, strAppDir, parent);
    if (!title.isEmpty())
        dialog.SetInstruction(title);
    PlaceWholeOnScreen(dialog, parent);
    dialog.exec();
}
