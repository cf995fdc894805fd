// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Sizes and places a window before it shows: centred on its owner's window
// (on the screen without one), no larger than the screen's free area, and
// whole on that area, its title bar included, so that the user can always
// reach the bar to move it. The desktop's frame is taken to be the one
// around the owner's window: a window not shown yet has none to measure,
// and the desktop frames the two alike.
void PlaceWholeOnScreen(QWidget& window, const QWidget* owner);
