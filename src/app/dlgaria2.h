// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QDialog>

#include "app/dialogcontrols.h"
#include "settings/programoptions.h"

class QLineEdit;

// The dialog of "下载到aria2": whether the download job hands its pictures
// to an aria2 daemon, its JSON-RPC address, its secret (never shown) and,
// for a daemon on another machine, the save path as it sees it. It edits a
// copy: the caller keeps Target() only when the dialog ends with OK.
class CDlgAria2 : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_ENABLED = 1000, // the hand-off on or off
        IDC_ADDRESS = 1001,
        IDC_SECRET = 1002,
        IDC_SAVEDIR = 1003,
        IDC_CONFIRM = 1023, // "确 定", the default button
    };

    explicit CDlgAria2(const ST_ARIA2TARGET& target, QWidget* parent = nullptr);

    // The settings OK accepted; the opening ones until then.
    const ST_ARIA2TARGET& Target() const { return m_target; }
    QWidget* Control(int id) const { return m_controls.Control(id); }

    // How message boxes are shown (tests record them instead).
    std::function<void(const QString&)> m_showMessage;

private:
    void CreateControls();
    QLineEdit* Edit(int id) const;
    void OnConfirm();

    ST_ARIA2TARGET m_target;
    CDialogControls m_controls{*this};
};
