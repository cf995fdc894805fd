// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Everything a job does to the main window. The Qt window carries each call
// to the window thread; the headless front end prints; tests record. Calls
// come from any thread. Calls without a result never wait for the window.
class IWindowPort
{
public:
    virtual ~IWindowPort() = default;

    // Controls by control number.
    virtual void SetControlText(int id, const QString& text) = 0;
    virtual QString ControlText(int id) = 0;
    virtual void EnableControl(int id, bool bEnable) = 0;
    virtual void ShowControl(int id, bool bShow) = 0;
    virtual void SetCheck(int id, bool bChecked) = 0;
    virtual bool IsControlVisible(int id) = 0;
    virtual int CurrentSelection(int id) = 0;

    // A message box; returns when the user has answered it.
    virtual void MessageBox(const QString& text) = 0;

    // Opens address in the login window, whose title tells the user what to
    // do there (log in, pass a check), and returns true once the user has
    // closed it. False where there is no login window to show (headless):
    // the job then tells the user instead.
    virtual bool AskInLoginWindow(const QString& address, const QString& title) = 0;

    // The grid in its list layout: SetupGrid's reset, and one new last row
    // for the record at position (column 0 shows "%04d" of the row's index
    // and carries position as its data value; columns holds columns 1 to 5).
    virtual void ResetGrid() = 0;
    virtual void AppendGridRow(int position, const QStringList& columns) = 0;
    virtual void AutoSizeGridRows() = 0;
    virtual void SelectAllGridCells() = 0;
    // The item numbers (data values) of the selected items, in grid order:
    // every row with a selected cell in the list layout, every selected cell
    // that shows an item in the thumbnail layout.
    virtual QList<int> SelectedGridItems() = 0;

    // The thumbnail layout: six cells a row, cell position % 6 in row
    // position / 6. AddThumbnail reads a picture file (on the calling
    // thread), scales it to the thumbnail size and keeps it in the thumbnail
    // list; it returns its index there, or -1 when the file is no picture
    // the window will decode. SetThumbnailCell shows an item's cell with its
    // text, its data value position and the thumbnail of that index (none for
    // -1). ClearThumbnails empties the thumbnail list (a new item list).
    virtual int AddThumbnail(const QString& picturePath) = 0;
    virtual void SetThumbnailCell(int position, const QString& text, int image) = 0;
    virtual void ClearThumbnails() = 0;

    // The history list of the address box (HISTORY_URL) or the save path box.
    virtual void AddHistory(int which, const QString& text) = 0;

    // Shows a folder in the system's file browser.
    virtual void OpenFolder(const QString& path) = 0;
    // Message WM_DOWNLOADDONE: the pool has stored an item's pictures.
    virtual void DownloadDone(int seconds, int count) = 0;
};
