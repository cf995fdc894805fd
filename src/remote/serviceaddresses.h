// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The information service addresses, from the extension settings file:
// section "信息服务", keys "地址1", "地址2" and "地址3" in that order, empty ones
// skipped. There is no built-in address, so an installation that names none
// asks no service and never waits for one.
QStringList ReadServiceAddresses(const QString& strAppDir);
