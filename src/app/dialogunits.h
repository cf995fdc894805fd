#pragma once

#include <QFont>
#include <QRect>

class QWidget;

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down. The dialogs are laid out in them, so they grow
// with the font they are shown in.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);

// The layouts were drawn for a font whose Chinese characters are narrower
// than they are here: a control takes the width its caption needs, never less
// than laid out.
void FitToCaption(QWidget* control);
