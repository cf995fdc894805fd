// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// The program's own version, as the About box shows it and as the update
// check compares it with the newest one.
inline constexpr QStringView kVersionText = u"版本号：14.12.07.01";
