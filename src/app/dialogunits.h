// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QRect>
#include <QSizeF>

class QWidget;

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down. The dialogs are laid out in them, so they grow
// with the font they are shown in.
QSizeF DialogUnitSize(const QFont& font);
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);
// The same with units of a given size in pixels.
QRect DialogUnitsToPixels(QSizeF unit, int x, int y, int width, int height);

// The width a control needs to show its caption whole; 0 for a control
// without a caption.
int CaptionWidth(const QWidget& control);

// The layouts were drawn for a font whose Chinese characters are narrower
// than they are here: a control takes the width its caption needs, never less
// than laid out.
void FitToCaption(QWidget* control);
