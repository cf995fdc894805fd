// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The address the login window opens for a login command of the menu; empty
// for any other command. qqNumber, when not empty, follows the QQ Zone host
// so that the window opens that user's space.
QString LoginStartAddress(int command, const QString& strAppDir, const QString& qqNumber);

// The QQ number the QQ Zone login appends: the address box text, trimmed,
// when it is decimal digits only and the list type box shows QQ Zone
// albums; empty otherwise.
QString QzoneNumber(const QString& addressText, bool bQzoneListShown);
