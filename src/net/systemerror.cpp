// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/systemerror.h"

#include <cstring>

QString SystemErrorText(int error)
{
    char buffer[256] = {};
    // The GNU form returns the text, which need not be in the buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}
