// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The clipboard's text as the program's ANSI (GBK) text reads it: characters
// GBK cannot hold become "?", and the text ends at its first NUL. Empty when
// the clipboard holds no text. Called on the window thread only.
QString GetClipboardText();
