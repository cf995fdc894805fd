// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QDialog>
#include <QPoint>

#include "app/dialogcontrols.h"

class CMyGridCtrl;
class QLabel;

// The find window (dialog 704): a small window without a title bar that the
// mouse drags by any free spot of its surface. In find mode ("相册搜索") it
// is modeless and stays open: "下一个" (also Enter) and "上一个" select the
// next or the previous grid row holding the keyword, its heading says
// "没有找到" when no row does, and "×" hides it and gives the grid back its
// multiple-row selection. In filter mode ("相册筛选") it is run modally,
// without the search options: "筛选" keeps the keyword and accepts, "×"
// cancels.
class CDlgFind : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDC_NEXT = 1006,      // "下一个" or "筛选", the default button
        IDC_MATCHCASE = 1033, // "区分大小写", find mode only
        IDC_WHOLEWORD = 1034, // "全字匹配": the whole cell text, find mode only
        IDC_KEYWORD = 1639,   // the keyword
        IDC_CLOSE = 1699,     // "×"
        IDC_PREVIOUS = 1701,  // "上一个", find mode only
    };

    explicit CDlgFind(QWidget* parent = nullptr);

    // Shows the controls of find mode (the default) or filter mode.
    void SetFindMode(bool bFindMode);
    // The trimmed keyword "筛选" accepted; empty until then.
    const QString& Keyword() const { return m_strKeyword; }
    QWidget* Control(int id) const { return m_controls.Control(id); }

    // The grid find mode searches; set before the window shows.
    CMyGridCtrl* m_pGrid = nullptr;
    // How message boxes are shown (tests record them instead).
    std::function<void(const QString&)> m_showMessage;

protected:
    // "×" and Escape.
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void OnNext();
    // Searches from the first selected row, or from the end when none is,
    // and once more from the other end when nothing matched on the way.
    void Find(bool forward);
    QString KeywordText() const;
    bool IsChecked(int id) const;
    // The heading line: the window's name, or that the last search found
    // nothing.
    void ShowHeading(bool bNotFound);

    bool m_bFindMode = true;
    QLabel* m_pHeading = nullptr; // owned by the dialog
    QSize m_findSize;             // the window with the search options
    QPoint m_nextPlace;           // "下一个" below the search options
    QString m_strKeyword;
    CDialogControls m_controls{*this};
    bool m_bDragging = false;
    QPoint m_dragOffset; // from the window's corner to the mouse, while dragging
};
