// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QDialog>

#include "app/dialogcontrols.h"

class CCookieMirror;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The login window (dialog 133): a web browser with an address line. The
// user logs in to a shop there and closes the window; the cookies the login
// leaves behind go into the program's cookie store, so the program's later
// requests carry them. The browser keeps its own data in the program folder
// ("browser/", readable by the user alone).
class CDlgWebOpen : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_URL = 1001,      // the address to open
        IDC_BROWSER = 1025,  // the web browser
        IDC_OPEN = 1026,     // "打开", the default button: opens the address
        IDC_PROGRESS = 1027,    // shows while a page loads, between the instruction and the page
        IDC_INSTRUCTION = 1028, // what to do here, as the title says it too
    };

    // An empty start address shows the clipboard's text in the address line
    // without opening it; any other is opened at once.
    CDlgWebOpen(const QString& startAddress, const QString& strAppDir, QWidget* parent = nullptr);
    ~CDlgWebOpen() override;

    QWidget* Control(int id) const { return m_controls.Control(id); }

    // Button 1026 and the Enter key: the browser opens the address line's text.
    void OnOpen();
    // What the user is to do in the window, in its title and in the line
    // above the page.
    void SetInstruction(const QString& text);

protected:
    // The browser fills the window below the address line; the button stays
    // at the right edge and the address line ends just before it.
    void resizeEvent(QResizeEvent* event) override;
    // The browser takes every key while it has the focus: an Enter key the
    // page left alone does not open the address line again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();

    // The browser's profile outlives its page, and the page its view's use of
    // it: members go in the reverse order, the view last with the dialog's
    // children.
    std::unique_ptr<QWebEngineProfile> m_pProfile;
    std::unique_ptr<QWebEnginePage> m_pPage; // a CLoginPage
    std::unique_ptr<CCookieMirror> m_pCookies;
    CDialogControls m_controls{*this};
    QLabel* m_pInstruction = nullptr;
    QLineEdit* m_pUrl = nullptr;
    QPushButton* m_pOpen = nullptr;
    QWebEngineView* m_pBrowser = nullptr;
    QProgressBar* m_pProgress = nullptr;
};

// Runs the login window modally, centred over its owner and whole on the
// screen, opening the start address; a title given tells the user what to
// do there instead of the window's own.
void OpenLoginWindow(const QString& startAddress, const QString& strAppDir, QWidget* parent,
                     const QString& title = QString());
