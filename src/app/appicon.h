// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

// The application icon (icon 128): a kestrel's head over a picture frame,
// rendered at the sizes a window manager asks for.
QIcon ApplicationIcon();
