// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QDialog>

#include "app/dialogcontrols.h"
#include "settings/softdata.h"

class QButtonGroup;

// The file naming dialog (dialog 130): prefix, suffix and replacement texts of
// picture names, the name mode, and prefix, suffix and mode of item folder
// names, for one site slot. It edits a copy: the caller stores Values() only
// when the dialog ends with OK.
class CDlgSaveSet : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_PREFIX = 1000,      // picture name prefix
        IDC_SUFFIX = 1001,      // picture name suffix
        IDC_ALBUMPREFIX = 1002, // folder name prefix
        IDC_ALBUMSUFFIX = 1003, // folder name suffix
        IDC_NAMINGHELP = 1010,  // "前后缀说明": shows the help text
        IDC_NAMEDESC = 1016,    // name mode 0: the description
        IDC_NAMESEQ = 1017,     // name mode 1: the sequence number
        IDC_NAMEURL = 1018,     // name mode 2: the address
        IDC_ALBUMNAME = 1019,   // folder mode 0: the album name
        IDC_ALBUMNONE = 1020,   // folder mode 1: none
        IDC_REPLACEFROM = 1021, // text replaced in picture names
        IDC_REPLACETO = 1022,   // its replacement
        IDC_CONFIRM = 1023,     // "确 定", the default button
    };

    explicit CDlgSaveSet(const ST_SAVESET& values, QWidget* parent = nullptr);

    // The values OK accepted; the opening values until then.
    const ST_SAVESET& Values() const { return m_values; }
    QWidget* Control(int id) const { return m_controls.Control(id); }

    // How message boxes are shown (tests record them instead).
    std::function<void(const QString&)> m_showMessage;

private:
    void CreateControls();
    void AddText(int id, int x, int y, int width);
    void AddMode(QButtonGroup* group, int mode, int id, const QString& caption, int y);
    void OnConfirm();

    ST_SAVESET m_values;
    CDialogControls m_controls{*this};
    QButtonGroup* m_pNameModes = nullptr;  // owned by the dialog
    QButtonGroup* m_pAlbumModes = nullptr; // owned by the dialog
};
