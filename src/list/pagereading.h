#pragma once

#include <QString>

class CPageForms;
class CUrlSource;
class CVantrelCore;

// What the list and download readers share about reading a page in the
// forms of the mode.

// The text options for a page: today a page whose bytes are UTF-8 is read as
// UTF-8 (a header that says GBK still wins); the older forms read it as the
// options say.
int PageTextOptions(const CPageForms& forms, int options);

// In today's mode, tells the user when the page a reader fetched (answered
// from finalAddress, after redirects) is a shop's login or verification page
// standing in for the page asked for; true when it did. The older forms never
// ask: their readers report as they always have.
bool TellPageGate(const CPageForms& forms, CVantrelCore& core, const QString& finalAddress,
                  const QString& page);

// Tells the user why a listing page could not be fetched at all (no
// connection, a time-out, no such server...), so that a page that never came
// is not taken for a shop that listed nothing.
void TellFetchFailure(CVantrelCore& core, const CUrlSource& source);
