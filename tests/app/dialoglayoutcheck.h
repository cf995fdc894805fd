// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

// A caption shows whole: a push button's inside its frame with the button's
// margin (the style's smallest button is wider than that), any other
// control's in the width it asks for.
inline bool ShowsWholeCaption(const QWidget* control)
{
    const auto* button = qobject_cast<const QPushButton*>(control);
    if (button == nullptr)
        return control->width() >= control->sizeHint().width();
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->isDefault() || button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QStyle* style = button->style();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return button->fontMetrics().horizontalAdvance(button->text()) +
               style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) <=
           contents.width();
}

// Every caption shows whole in this font, every control lies inside the
// dialog, and no two controls cover each other (group boxes only frame them).
// A control the dialog hid in its present mode takes no room.
inline void ExpectCaptionsFitWithoutOverlap(const QDialog& dialog)
{
    std::vector<const QWidget*> controls;
    for (const QWidget* control : dialog.findChildren<const QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (qobject_cast<const QGroupBox*>(control) == nullptr && !control->isHidden())
            controls.push_back(control);
    }
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const QWidget* control = controls[i];
        const QString name = QString::fromLatin1(control->metaObject()->className()) +
                             QLatin1Char(' ') + control->property("text").toString();
        if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control))
        {
            EXPECT_TRUE(ShowsWholeCaption(control)) << name.toStdString();
        }
        EXPECT_TRUE(dialog.rect().contains(control->geometry())) << name.toStdString();
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            EXPECT_FALSE(control->geometry().intersects(controls[j]->geometry()))
                << name.toStdString() << " and "
                << controls[j]->property("text").toString().toStdString();
        }
    }
}

// The control numbers in the order the Tab key visits the controls of the
// shown dialog, from first round to it again; -1 for a control that is none
// of ids. The dialog is made the active window first: radio buttons settle
// which of them Tab visits when they receive the focus.
template <typename Dialog>
std::vector<int> TabOrder(Dialog& dialog, int first, const std::vector<int>& ids)
{
    dialog.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isActiveWindow());
    dialog.Control(first)->setFocus();
    std::vector<int> order = {first};
    // Bounded, so that a Tab key that never comes back cannot hang the test.
    for (size_t step = 0; step <= ids.size(); ++step)
    {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        const QWidget* focus = dialog.focusWidget();
        if (focus == dialog.Control(first))
            break;
        int found = -1;
        for (int id : ids)
        {
            if (dialog.Control(id) == focus)
                found = id;
        }
        order.push_back(found);
    }
    return order;
}
