#pragma once

#include <QString>

class CPageForms;
class CVantrelCore;

// In today's mode, tells the user when the page a reader fetched (answered
// from finalAddress, after redirects) is a shop's login or verification page
// standing in for the page asked for; true when it did. The older forms never
// ask: their readers report as they always have.
bool TellPageGate(const CPageForms& forms, CVantrelCore& core, const QString& finalAddress,
                  const QString& page);
