#pragma once

#include <memory>

#include <QString>

class CCookieStore;
class CResponseCache;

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
