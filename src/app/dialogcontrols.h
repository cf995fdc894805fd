// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "app/dialogunits.h"

// The controls of a dialog, placed in dialog units of the dialog's font and
// found again by their control numbers. The dialog owns the controls as their
// parent; this only keeps track of them.
//
// The layouts were drawn for a font whose Chinese characters take two average
// characters' width; a CJK font's Latin letters are narrower than that, and
// the toolkit's buttons want more room around their captions. Arrange widens
// the dialog unit, for every control at once, until each caption shows whole,
// so that the layout keeps its proportions in every font.
class CDialogControls
{
public:
    explicit CDialogControls(QWidget& dialog) : m_dialog(dialog) {}

    // Places a control at once in the font's units; a control number of -1
    // places it without keeping it.
    template <typename Widget>
    Widget* Place(int id, Widget* widget, int x, int y, int width, int height)
    {
        widget->setGeometry(DialogUnitsToPixels(m_dialog.font(), x, y, width, height));
        m_placed.push_back({widget, QRect(x, y, width, height)});
        if (id != -1)
            m_controls[id] = widget;
        return widget;
    }
    // A control without a caption that needs this many pixels across.
    void NeedWidth(const QWidget* control, int pixels);
    // Controls of one row, left to right, that make room for their captions
    // by moving left rather than by widening the whole layout: the row keeps
    // its right end where it was laid out.
    void KeepRowRight(const std::vector<QWidget*>& row);

    QWidget* Control(int id) const;
    // Places every control again in the widened units and gives the dialog
    // its fixed size in them; top pixels above the controls stay free (a
    // menu bar). Returns the size of the area the controls take.
    QSize Arrange(int width, int height, int top = 0);

private:
    struct ST_PLACED
    {
        QPointer<QWidget> control;
        QRect units;
        int nNeededWidth = 0;     // pixels, beside the caption's
        bool bInRightRow = false; // makes room by moving, see KeepRowRight
    };

    ST_PLACED* Find(const QWidget* control);
    void PackRight(const std::vector<QWidget*>& row);

    QWidget& m_dialog;
    std::map<int, QWidget*> m_controls;
    std::vector<ST_PLACED> m_placed;
    std::vector<std::vector<QWidget*>> m_rightRows;
};
