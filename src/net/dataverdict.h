// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

// What an answer of the sites' data service means for the call that got it.
enum class DataVerdict
{
    Success,   // the data is there
    Token,     // no token yet, or an old one: sign again with the new one, once
    Login,     // the call wants a logged-in visitor
    Check,     // the site asks the visitor to pass a check first
    Throttled, // too many calls: wait and call again
    Other,     // any other refusal, told by its text
};

struct ST_DATAVERDICT
{
    DataVerdict eVerdict = DataVerdict::Other;
    // The answer's own words for what went wrong ("ret" after its code), or
    // a short description of an answer that is not the service's, or the
    // untranslated words of a failed fetch (ShownFailureWords shows them).
    QString strText;
    // For a check: the page the visitor must pass, when the answer names
    // one of the sites' own (IsSitePage); empty otherwise, and the caller
    // opens the shop's or the item's own page instead.
    QString strCheckAddress;
    // A check that came again on the same call after the user had passed
    // the first in the login window: it was not passed.
    bool bNotPassed = false;
};

// The one place where every answer is judged: by its HTTP status, the codes
// of its "ret" list, and a check page standing in for it (finalAddress is
// where the answer came from after redirects).
ST_DATAVERDICT JudgeDataAnswer(long nHttpStatus, QByteArrayView body, const QString& finalAddress);
