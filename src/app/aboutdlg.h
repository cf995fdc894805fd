// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include "app/dialogcontrols.h"

// The About box (dialog 100): the program's icon, its version and a line
// about what it does.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_VERSION = 1014,   // the version text
        IDC_ABOUTTEXT = 1015, // the line about the program
        IDOK = 1,             // "确定", the default button
    };

    explicit CAboutDlg(QWidget* parent = nullptr);

    QWidget* Control(int id) const { return m_controls.Control(id); }

private:
    CDialogControls m_controls{*this};
};
