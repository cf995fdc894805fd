// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// Applies a request's cut markers to a body: it keeps what follows the last
// start marker and ends before the first end marker after that. True when
// the end marker was found.
bool ApplyCutMarkers(QByteArray& body, const QByteArray& cutStart, const QByteArray& cutEnd);
