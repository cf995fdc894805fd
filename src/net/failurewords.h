// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

struct ST_FETCHOUTCOME;

// The words a user reads for a fetch that failed: the program's own words
// for the common causes (no connection, a time-out, no such server), in the
// user's language, else libcurl's own words.
QString FetchFailureWords(const ST_FETCHOUTCOME& outcome);

// The same words as the log file keeps them: the program's own ones
// untranslated (Chinese), whatever the user's language.
QString FetchFailureLogWords(const ST_FETCHOUTCOME& outcome);

// Words from FetchFailureLogWords, or any other text, as the user reads them:
// the program's own words are translated, any other text is kept.
QString ShownFailureWords(const QString& logWords);
