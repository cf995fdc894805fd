// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "net/aria2client.h"

// What the user reads when the daemon could not be used.
QString Aria2FailureText(const ST_ARIA2REPLY& reply);
