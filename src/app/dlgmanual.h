// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QTextBrowser;
class QUrl;

// The manual window: the user's guide in the language the window speaks,
// built into the program, shown with its pictures. Links to web pages go to
// the desktop's browser; links inside the guide move within it.
class CDlgManual : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgManual(QWidget* parent = nullptr);

    QTextBrowser& Browser() const { return *m_pBrowser; }

private:
    QTextBrowser* m_pBrowser = nullptr; // owned by the dialog
};

// Where the user's guide in the window's language lies among the
// program's resources.
QUrl ManualSource();
