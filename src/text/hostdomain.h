// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// True when host is domain itself or a name under it ("img.alicdn.com" under
// "alicdn.com", never "evilalicdn.com"); both in lower case.
bool IsHostInDomain(QStringView host, QStringView domain);
