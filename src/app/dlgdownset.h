// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QDialog>

#include "app/dialogcontrols.h"
#include "settings/softdata.h"

// The download parameter dialog (dialog 131): thread count, time-out and the
// picture size limits of one site slot. It edits a copy: the caller stores
// Values() only when the dialog ends with OK, so refused values never reach
// the settings.
class CDlgDownSet : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_MINKB = 1000,   // smallest picture, KB
        IDC_MAXKB = 1001,   // largest picture, KB
        IDC_THREADS = 1002, // thread count, 1 to 15
        IDC_TIMEOUT = 1003, // time-out in seconds, at least 10
        IDC_CONFIRM = 1023, // "确 定", the default button
    };

    explicit CDlgDownSet(const ST_DOWNSET& values, QWidget* parent = nullptr);

    // The values OK accepted; the opening values until then.
    const ST_DOWNSET& Values() const { return m_values; }
    QWidget* Control(int id) const { return m_controls.Control(id); }

    // How message boxes are shown (tests record them instead).
    std::function<void(const QString&)> m_showMessage;

private:
    void CreateControls();
    void OnConfirm();

    ST_DOWNSET m_values;
    CDialogControls m_controls{*this};
};
