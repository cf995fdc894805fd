// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include <QFile>
#include <QString>
#include <QStringList>

#include "core/windowport.h"

// A window that remembers what the jobs did to it; safe to call from any thread.
class RecordingPort : public IWindowPort
{
public:
    struct GridRow
    {
        int position;
        QStringList columns;
    };
    struct ThumbnailCell
    {
        int position;
        QString text;
        int image;
    };

    void SetControlText(int id, const QString& text) override
    {
        std::function<void(int, const QString&)> hook;
        {
            std::lock_guard lock(m_mutex);
            m_texts[id] = text;
            m_textHistory[id].append(text);
            hook = m_textHook;
        }
        if (hook)
            hook(id, text);
    }
    QString ControlText(int id) override
    {
        std::lock_guard lock(m_mutex);
        return m_texts[id];
    }
    void EnableControl(int id, bool bEnable) override
    {
        std::lock_guard lock(m_mutex);
        m_enabled[id] = bEnable;
        m_enableHistory.push_back({id, bEnable});
    }
    void ShowControl(int id, bool bShow) override
    {
        std::lock_guard lock(m_mutex);
        m_visible[id] = bShow;
    }
    void SetCheck(int id, bool bChecked) override
    {
        std::lock_guard lock(m_mutex);
        m_checked[id] = bChecked;
    }
    bool IsControlVisible(int id) override
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_visible.find(id);
        return found != m_visible.end() && found->second;
    }
    int CurrentSelection(int id) override
    {
        std::lock_guard lock(m_mutex);
        return m_selection[id];
    }
    void MessageBox(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.append(text);
    }
    // The login window: every address asked for is recorded; the user's
    // work there is the hook's, on the job's thread (none: no window).
    bool AskInLoginWindow(const QString& address, const QString& title) override
    {
        std::function<void(const QString&)> user;
        {
            std::lock_guard lock(m_mutex);
            m_loginWindows.append({address, title});
            user = m_loginUser;
        }
        if (!user)
            return false;
        user(address);
        return true;
    }
    void ResetGrid() override
    {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
        ++m_resets;
    }
    void AppendGridRow(int position, const QStringList& columns) override
    {
        std::lock_guard lock(m_mutex);
        m_rows.push_back({position, columns});
    }
    void AutoSizeGridRows() override {}
    void SelectAllGridCells() override
    {
        std::lock_guard lock(m_mutex);
        m_bAllSelected = true;
        m_selectedItems.clear();
        for (const GridRow& row : m_rows)
            m_selectedItems.append(row.position);
    }
    QList<int> SelectedGridItems() override
    {
        std::lock_guard lock(m_mutex);
        return m_selectedItems;
    }
    void AddHistory(int which, const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_history[which].append(text);
    }
    // A thumbnail is every file that is not empty; its index counts them.
    int AddThumbnail(const QString& picturePath) override
    {
        std::lock_guard lock(m_mutex);
        QFile file(picturePath);
        if (file.size() == 0)
            return -1;
        m_thumbnailFiles.append(picturePath);
        return static_cast<int>(m_thumbnailFiles.size()) - 1;
    }
    void SetThumbnailCell(int position, const QString& text, int image) override
    {
        std::lock_guard lock(m_mutex);
        m_thumbnailCells.push_back({position, text, image});
    }
    void ClearThumbnails() override
    {
        std::lock_guard lock(m_mutex);
        m_thumbnailFiles.clear();
    }
    void OpenFolder(const QString& path) override
    {
        std::lock_guard lock(m_mutex);
        m_openedFolders.append(path);
    }
    void DownloadDone(int seconds, int count) override
    {
        std::lock_guard lock(m_mutex);
        m_doneMessages.push_back({seconds, count});
    }

    // What was recorded.
    QStringList Messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    std::vector<GridRow> Rows() const
    {
        std::lock_guard lock(m_mutex);
        return m_rows;
    }
    std::map<int, bool> Enabled() const
    {
        std::lock_guard lock(m_mutex);
        return m_enabled;
    }
    bool IsEnabled(int id) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_enabled.find(id);
        return found == m_enabled.end() || found->second;
    }
    bool IsChecked(int id) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_checked.find(id);
        return found != m_checked.end() && found->second;
    }
    QStringList ThumbnailFiles() const
    {
        std::lock_guard lock(m_mutex);
        return m_thumbnailFiles;
    }
    std::vector<ThumbnailCell> ThumbnailCells() const
    {
        std::lock_guard lock(m_mutex);
        return m_thumbnailCells;
    }
    QStringList History(int which) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_history.find(which);
        return found == m_history.end() ? QStringList() : found->second;
    }
    bool AllSelected() const
    {
        std::lock_guard lock(m_mutex);
        return m_bAllSelected;
    }
    void SetSelection(int id, int index)
    {
        std::lock_guard lock(m_mutex);
        m_selection[id] = index;
    }
    void SetSelectedItems(const QList<int>& items)
    {
        std::lock_guard lock(m_mutex);
        m_selectedItems = items;
    }
    QString Text(int id) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_texts.find(id);
        return found == m_texts.end() ? QString() : found->second;
    }
    QStringList OpenedFolders() const
    {
        std::lock_guard lock(m_mutex);
        return m_openedFolders;
    }
    std::vector<std::pair<int, int>> DoneMessages() const
    {
        std::lock_guard lock(m_mutex);
        return m_doneMessages;
    }
    // Every text a control was given, oldest first.
    QStringList TextHistory(int id) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_textHistory.find(id);
        return found == m_textHistory.end() ? QStringList() : found->second;
    }
    // Every enabling and disabling, oldest first.
    std::vector<std::pair<int, bool>> EnableHistory() const
    {
        std::lock_guard lock(m_mutex);
        return m_enableHistory;
    }
    // Forgets the histories, so that they show what follows.
    void ClearHistory()
    {
        std::lock_guard lock(m_mutex);
        m_textHistory.clear();
        m_enableHistory.clear();
    }
    // What the login window was opened on, and its title, in order.
    QList<std::pair<QString, QString>> LoginWindows() const
    {
        std::lock_guard lock(m_mutex);
        return m_loginWindows;
    }
    // Makes the window show a login window: the user does hook's work there
    // and closes it.
    void OnLoginWindow(std::function<void(const QString&)> hook)
    {
        std::lock_guard lock(m_mutex);
        m_loginUser = std::move(hook);
    }
    // Called after every SetControlText, on the thread that set the text, so
    // that a test can act on what the window shows as a user would (for
    // example stop the job at a given status).
    void OnTextSet(std::function<void(int, const QString&)> hook)
    {
        std::lock_guard lock(m_mutex);
        m_textHook = std::move(hook);
    }

private:
    mutable std::mutex m_mutex;
    std::map<int, QString> m_texts;
    std::map<int, QStringList> m_textHistory;
    std::vector<std::pair<int, bool>> m_enableHistory;
    std::function<void(int, const QString&)> m_textHook;
    std::map<int, bool> m_enabled;
    std::map<int, bool> m_visible;
    std::map<int, bool> m_checked;
    std::map<int, int> m_selection;
    std::map<int, QStringList> m_history;
    QStringList m_messages;
    QList<std::pair<QString, QString>> m_loginWindows;
    std::function<void(const QString&)> m_loginUser;
    std::vector<GridRow> m_rows;
    QStringList m_thumbnailFiles;
    std::vector<ThumbnailCell> m_thumbnailCells;
    QList<int> m_selectedItems;
    QStringList m_openedFolders;
    std::vector<std::pair<int, int>> m_doneMessages;
    int m_resets = 0;
    bool m_bAllSelected = false;
};
