// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button that marks the keyboard focus. The desktop's usual style
// draws a default button the same with and without the focus, so Tab landing
// on "确 定" showed nothing; this one draws the style's focus frame inside
// itself while it has the focus from the keyboard.
class CPushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
