// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

// True when the bytes read as UTF-8 by the loose rule of the page readers:
// every lead byte has its continuation bytes, and at least one byte is 0x80
// or above (pure ASCII and a cut last sequence are not UTF-8). Looser than
// IsWellFormedUtf8: overlong, surrogate and five- or six-byte forms pass.
bool LooksLikeUtf8(QByteArrayView bytes);
