#pragma once

#include <map>

#include <QWidget>

#include "app/dialogunits.h"

// The controls of a dialog, placed in dialog units of the dialog's font and
// found again by their control numbers. The dialog owns the controls as their
// parent; this only keeps track of them.
class CDialogControls
{
public:
    explicit CDialogControls(QWidget& dialog) : m_dialog(dialog) {}

    // Places a control; a control number of -1 places it without keeping it.
    template <typename Widget>
    Widget* Place(int id, Widget* widget, int x, int y, int width, int height)
    {
        widget->setGeometry(DialogUnitsToPixels(m_dialog.font(), x, y, width, height));
        if (id != -1)
            m_controls[id] = widget;
        return widget;
    }

    QWidget* Control(int id) const;
    // Gives the dialog its fixed size in dialog units.
    void FixSize(int width, int height);

private:
    QWidget& m_dialog;
    std::map<int, QWidget*> m_controls;
};
