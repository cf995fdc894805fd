// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// Percent-unescapes the GBK bytes of a text (at most 1024 decoded bytes; a "%"
// without two hexadecimal digits ends the decoding) and reads them as UTF-8.
QString PercentDecodeUtf8(QStringView text);
