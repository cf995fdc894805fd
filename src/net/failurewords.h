// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

struct ST_FETCHOUTCOME;

// The words a user reads for a fetch that failed: the program's own words
// for the common causes (no connection, a time-out, no such server, no
// answer, a connection broken off), in the user's language, else libcurl's
// own words.
QString FetchFailureWords(const ST_FETCHOUTCOME& outcome);

// The same words as the log file keeps them: the program's own ones
// untranslated (Chinese), whatever the user's language.
QString FetchFailureLogWords(const ST_FETCHOUTCOME& outcome);

// The words for a transfer that libcurl ended with nCurlError (a CURLcode),
// as FetchFailureWords has them; text when the program has none of its own.
QString TransferFailureWords(int nCurlError, const QString& text);

// The kinds of answer that came where an answer of the sites' data service
// was awaited, and is none.
enum class ForeignAnswer
{
    NotJson,  // not JSON at all: a page, an error text
    NoResult, // JSON without the service's result list
    TooLarge, // larger than any answer of the service
    Refused,  // an HTTP status that refuses the call
};

// The program's own words for such an answer, untranslated, as the log
// file keeps them.
QString ForeignAnswerLogWords(ForeignAnswer kind, long nHttpStatus);

// Words from FetchFailureLogWords or ForeignAnswerLogWords, or any other
// text, as the user reads them: the program's own words are translated
// (with their number, where they have one), any other text is kept.
QString ShownFailureWords(const QString& logWords);
