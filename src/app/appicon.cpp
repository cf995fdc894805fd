// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/appicon.h"

QIcon ApplicationIcon()
{
    // Drawn once as SVG; the icon engine renders it at any size asked for.
    return QIcon(QStringLiteral(":/kestrow.svg"));
}
