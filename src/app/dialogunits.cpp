// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dialogunits.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

// Turns dialog-unit coordinates into pixels for a font, and measures in pixels how wide a control
// must be for its caption. The font overload of DialogUnitsToPixels takes its unit from
// DialogUnitSize and hands it to the overload that rounds, so a caller bringing a unit of its own
// gets the same rounding. CaptionWidth and FitToCaption leave units aside and rely on the
// control's style or size hint.
QSizeF DialogUnitSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The division by 52 is an integer one: letters 380 pixels wide together average 7, which
    // makes the unit 1.75 pixels.
    const int averageWidth = metrics.horizontalAdvance(QStringLiteral(
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                             52;
    return {averageWidth / 4.0, metrics.height() / 8.0};
}

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height)
{
    return DialogUnitsToPixels(DialogUnitSize(font), x, y, width, height);
}

QRect DialogUnitsToPixels(QSizeF unit, int x, int y, int width, int height)
{
    // Edges are rounded, not sizes, so that controls laid out edge to edge
    // stay so.
    const auto pixels = [](double units, double size) { return int(std::lround(units * size)); };
    // With a unit 1.75 pixels wide, a control at x 2 that is 2 wide runs from pixel 4 to 7.
    // Rounding its width of 3.5 alone would give 4 and overlap a neighbour starting at x 4.
    const int left = pixels(x, unit.width());
    const int top = pixels(y, unit.height());
    return QRect(left, top, pixels(x + width, unit.width()) - left,
                 pixels(y + height, unit.height()) - top);
}

int CaptionWidth(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
    {
        // The style's smallest push button is wider than many captions need:
        // what must fit is the caption with the button's frame and margin.
        QStyleOptionButton option;
        option.initFrom(button);
        if (button->isDefault() || button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QStyle* style = button->style();
        const QRect contents =
            style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
               option.rect.width() - contents.width() +
               style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    }
    // Push buttons are abstract buttons too, so their case has to come first; check boxes, radio
    // buttons and labels take the size hint as it is.
    if (qobject_cast<const QAbstractButton*>(&control) != nullptr ||
        qobject_cast<const QLabel*>(&control) != nullptr)
        return control.sizeHint().width();
    return 0;
}

void FitToCaption(QWidget* control)
{
    QRect area = control->geometry();
    // Only the right edge moves; the control stays where it was laid out on the left.
    area.setWidth(std::max(area.width(), control->sizeHint().width()));
    control->setGeometry(area);
}
