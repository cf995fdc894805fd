// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

struct ST_FETCHOUTCOME;

// The words a user reads for a fetch that failed: Chinese words for the
// common causes (no connection, a time-out, no such server), else libcurl's
// own words.
QString FetchFailureWords(const ST_FETCHOUTCOME& outcome);
