// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QDialog>

#include "app/dialogcontrols.h"

class QPlainTextEdit;

// The dialog of "批量下载…": the addresses of a batch, one a line, kept in
// "batch.txt" in the program folder, loaded from and saved to other files on
// request; "只下载新宝贝"; start and stop; the summary of the last batch.
// It runs nothing itself: the window runs the batch it asks for.
class CDlgBatch : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_LIST = 1000,    // the addresses
        IDC_LOAD = 1001,    // "从文件载入…"
        IDC_SAVE = 1002,    // "保存到文件…"
        IDC_NEWONLY = 1003, // "只下载新宝贝"
        IDC_START = 1004,   // "开始"
        IDC_STOP = 1005,    // "停止"
        IDC_SUMMARY = 1006, // the summary, read only
    };

    // appDir is the program folder, ending with "/".
    explicit CDlgBatch(const QString& appDir, QWidget* parent = nullptr);

    QWidget* Control(int id) const { return m_controls.Control(id); }
    // The file the list is kept in, and the batch runs from.
    QString ListFile() const;
    bool NewOnly() const;
    // While a batch runs, start is greyed and the list read only.
    void SetRunning(bool bRunning);
    void ShowSummary(const QStringList& lines);

    // How message boxes are shown and files chosen (tests answer them
    // themselves); a chooser returns an empty name when cancelled.
    std::function<void(const QString&)> m_showMessage;
    std::function<QString()> m_chooseOpenFile;
    std::function<QString()> m_chooseSaveFile;

signals:
    // Start was clicked and the list is kept in ListFile().
    void StartBatch();
    void StopBatch();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    QPlainTextEdit* List() const;
    // Writes the list to path; tells the user and returns false when it
    // could not.
    bool SaveList(const QString& path);
    void OnLoad();
    void OnStart();

    QString m_strAppDir;
    CDialogControls m_controls{*this};
};
