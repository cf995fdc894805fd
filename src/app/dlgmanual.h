// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QTextBrowser;

// The manual window: the program's README, built into the program, shown
// with its pictures. Links to web pages go to the desktop's browser; links
// inside the manual move within it.
class CDlgManual : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgManual(QWidget* parent = nullptr);

    QTextBrowser& Browser() const { return *m_pBrowser; }

private:
    QTextBrowser* m_pBrowser = nullptr; // owned by the dialog
};

// Where the manual lies among the program's resources.
inline constexpr char16_t kManualSource[] = u"qrc:/manual/README.md";
