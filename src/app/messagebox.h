// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

// The program's message boxes. A box belongs to the window that shows it:
// it is modal to that window, carries its caption, and the desktop gives the
// focus back to that window when the box closes. It is wide enough for its
// whole caption beside the buttons a desktop puts into a caption bar, which
// the toolkit alone does not leave room for.

// A message with an OK button.
void ShowMessageBox(QWidget& owner, const QString& text);
// A question with Yes and No; true for Yes.
bool AskQuestionBox(QWidget& owner, const QString& text);

// A message about a web page: the text, then the page's address in a line
// the user can select and copy, however long it is. With an openCaption the
// box offers a button of that caption beside "关闭"; true when the user
// chose it.
bool ShowPageBox(QWidget& owner, const QString& text, const QString& address,
                 const QString& openCaption);

// The width a box with this caption takes at least, in pixels.
int MessageBoxMinimumWidth(const QString& caption);
