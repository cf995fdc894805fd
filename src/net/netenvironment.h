// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QString>

class CCookieStore;
class CHostPacing;
class CResponseCache;
struct ST_PACE;

// The bound of the response cache folder.
constexpr qint64 kResponseCacheBytes = qint64(256) * 1024 * 1024;

// Sets up what all clients of the process share: libcurl, the cookie store
// (file "cookies.txt" in the program folder) and the response cache (folder
// "cache" in the program folder). Called once at start, before any thread
// fetches; calling it again (tests do) gives later fetches a new store and
// cache while running ones keep theirs.
void InitNetwork(const QString& strAppDir);

// libcurl's global set-up, done once; every client calls it before a transfer.
void EnsureCurlReady();

// The shared cookie store and response cache, empty before InitNetwork.
std::shared_ptr<CCookieStore> SharedCookieStore();
std::shared_ptr<CResponseCache> SharedResponseCache();

// The pace of the calls to the sites' hosts, shared by every job; there is
// always one, at the default pace until SetHostPace gives another.
std::shared_ptr<CHostPacing> SharedHostPacing();
// Starts a pacing of its own at this pace; calls under way keep theirs.
void SetHostPace(const ST_PACE& pace);

// The User-Agent every later fetch sends; empty: the program's own.
void SetFetchAgent(const QString& agent);
QByteArray FetchAgent();
