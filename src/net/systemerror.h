// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The system's words for an error number (errno), safe on any thread.
QString SystemErrorText(int error);
