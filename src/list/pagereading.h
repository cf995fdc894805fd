// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "list/listread.h"

class CPageForms;
class CUrlSource;
class CVantrelCore;
class IWindowPort;
struct ST_DATAVERDICT;
struct ST_HTTPREQUEST;

// What the list and download readers share about reading a page in the
// forms of the mode.

// The text options for a page: today a page whose bytes are UTF-8 is read as
// UTF-8 (a header that says GBK still wins); the older forms read it as the
// options say.
int PageTextOptions(const CPageForms& forms, int options);

// In today's mode, tells the user when the page a reader fetched (answered
// from finalAddress, after redirects) is a shop's login or verification page
// standing in for the page asked for; true when it did. A verification slows
// the pace of the host asked (askedAddress's; when not given, finalAddress's)
// and the status line tells the slower pace; its page, kept in
// m_strCheckAddress, is finalAddress when that is one of the sites' own
// (IsSitePage), else the page asked for. The older forms never ask:
// their readers report as they always have.
bool TellPageGate(const CPageForms& forms, CVantrelCore& core, const QString& finalAddress,
                  const QString& page, const QString& askedAddress = {});

// The same for a page of a listing: what the user was told ends the reading;
// nothing when the page is what was asked for.
std::optional<ST_LISTREAD> TellListingPageGate(const CPageForms& forms, CVantrelCore& core,
                                               const QString& finalAddress, const QString& page,
                                               const QString& askedAddress = {});

// Tells a pace a check has slowed on the status line, once
// ("已放慢访问速度：每N秒一次", N the host's new gap in whole seconds).
void TellSlowerPace(IWindowPort& port);

// What the user is told of a data call that wants a login or a check ("验证未通过"
// for one that came again after the user had passed it), or that the site
// kept refusing as too many until the call gave up; empty for any other
// answer.
QString DataGateWords(const ST_DATAVERDICT& verdict);

// When a data call of the shop at address wants a login or a check, or the
// site kept refusing it as too many, tells the user so ("需要登录", the check,
// or one not passed, whose page is kept in m_strCheckAddress and shown on
// the status line after the slower pace the check brought, or
// "网站持续限制访问，请稍后再试"); true when it did. Every later call would meet
// the same.
bool TellDataGate(CVantrelCore& core, const ST_DATAVERDICT& verdict, const QString& address);

// Has the user pass a data call's login or check in the window's login
// window: the check's page, or the login page of the site of the shop at
// address, opens there with a title that says what to do, and the call is
// made again once the user has closed it; the status line first tells the
// slower pace a check brought. Readers that meet it side by side
// open the window once: those that waited for it make their calls again.
// Without a login window (headless) it returns false and the refusal is told
// as TellDataGate tells it.
std::function<bool(const ST_DATAVERDICT&)> LoginWindowGate(CVantrelCore& core,
                                                           const QString& address);

// Tells the seconds left of a site's cool-down on the status line
// ("访问过于频繁，N秒后继续"), from whichever thread waits.
std::function<void(int)> CoolDownTeller(IWindowPort& port);

// In today's mode a listing's page goes at the pace of the sites' hosts: it
// waits for its host's turn, tells a cool-down on the status line and gives
// up when the list job is stopped. The older forms fetch as they always have.
void PaceListingRequest(const CPageForms& forms, CVantrelCore& core, ST_HTTPREQUEST& request);

// A later page of a listing that could not be read, for the reason given
// (the fetch's failure, a refusal): the reading is cut short there and keeps
// the items of the pages before it. The status line tells it at the job's end.
ST_LISTREAD CutAtPage(int page, const QString& reason);

// Fetches page number page of a listing into source; when that page ends the
// reading (the first page not fetched or not found, told to the user; a
// later one that failed), the reading's outcome.
std::optional<ST_LISTREAD> FetchListingPage(CVantrelCore& core, CUrlSource& source,
                                            const ST_HTTPREQUEST& request, int page);
