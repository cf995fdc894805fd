// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <QString>
#include <QTextStream>

#include "core/windowport.h"

// The window of the headless front end: status texts and message-box texts
// go to the error stream as they change (on a terminal the detail status
// rewrites one line, with a bar for the picture count; elsewhere a site's
// cool-down, told each second, is written at most every 10 s); the grid is a
// list of rows kept for printing and selection.
class CHeadlessPort : public IWindowPort
{
public:
    using Clock = std::chrono::steady_clock;

    struct Row
    {
        int number;   // as column 0 shows it
        int position; // in the item list
    };

    // now tells the time for the cool-down lines.
    CHeadlessPort(QTextStream& err, bool bTerminal,
                  std::function<Clock::time_point()> now = Clock::now)
        : m_err(err), m_bTerminal(bTerminal), m_now(std::move(now))
    {
    }

    void SetControlText(int id, const QString& text) override;
    QString ControlText(int id) override;
    void EnableControl(int, bool) override {}
    void ShowControl(int, bool) override {}
    void SetCheck(int, bool) override {}
    bool IsControlVisible(int) override { return false; }
    int CurrentSelection(int) override { return 0; }
    void MessageBox(const QString& text) override;
    bool AskInLoginWindow(const QString&, const QString&) override { return false; }
    void ResetGrid() override;
    void AppendGridRow(int position, const QStringList& columns) override;
    void AutoSizeGridRows() override {}
    void SelectAllGridCells() override {}
    QList<int> SelectedGridItems() override;
    // Headless, the grid has no thumbnail layout.
    int AddThumbnail(const QString&) override { return -1; }
    void SetThumbnailCell(int, const QString&, int) override {}
    void ClearThumbnails() override {}
    void AddHistory(int, const QString&) override {}
    void OpenFolder(const QString&) override {}
    void DownloadDone(int, int) override {}

    // The items the download job takes, by position in the item list.
    void SelectItems(const QList<int>& positions);

    // Ends the line that the terminal display keeps rewriting.
    void EndProgress();

    std::vector<Row> Rows() const;
    int MessageCount() const;
    // The text of the last message box; empty while none came.
    QString LastMessage() const;

private:
    mutable std::mutex m_mutex;
    void WriteLine(const QString& text);
    void WriteProgress(const QString& text);
    // False for a cool-down line within 10 s of the last one written.
    bool IsDueLine(const QString& text);

    QTextStream& m_err;
    const bool m_bTerminal;
    const std::function<Clock::time_point()> m_now;
    std::optional<Clock::time_point> m_lastWaitLine;
    bool m_bLineOpen = false; // the terminal line holds a progress text
    std::map<int, QString> m_texts;
    std::vector<Row> m_rows;
    QList<int> m_selected;
    int m_nMessages = 0;
    QString m_strLastMessage;
};
