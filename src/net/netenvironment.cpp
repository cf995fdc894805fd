// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/netenvironment.h"

#include <mutex>

#include <curl/curl.h>

#include "net/cookiestore.h"
#include "net/hostpacing.h"
#include "net/responsecache.h"
#include "text/logsecrets.h"

namespace
{

struct SharedNetwork
{
    std::mutex mutex;
    std::shared_ptr<CCookieStore> cookies;
    std::shared_ptr<CResponseCache> cache;
    std::shared_ptr<CHostPacing> pacing = std::make_shared<CHostPacing>();
    QByteArray agent;
};

SharedNetwork& Shared()
{
    // Never destroyed: a transfer may still run while the process ends.
    static SharedNetwork* const shared = new SharedNetwork;
    return *shared;
}

} // namespace

void EnsureCurlReady()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void InitNetwork(const QString& strAppDir)
{
    EnsureCurlReady();
    auto cookies = std::make_shared<CCookieStore>(strAppDir + QStringLiteral("cookies.txt"));
    auto cache =
        std::make_shared<CResponseCache>(strAppDir + QStringLiteral("cache"), kResponseCacheBytes);
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.cookies = std::move(cookies);
    shared.cache = std::move(cache);
    // The logins' cookies never reach a log file, a page dump or a status
    // line.
    SetSecretValueSource(
        []
        {
            const std::shared_ptr<CCookieStore> store = SharedCookieStore();
            return store ? store->Values() : QList<QByteArray>();
        });
}

std::shared_ptr<CCookieStore> SharedCookieStore()
{
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.cookies;
}

std::shared_ptr<CResponseCache> SharedResponseCache()
{
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.cache;
}

std::shared_ptr<CHostPacing> SharedHostPacing()
{
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.pacing;
}

void SetFetchAgent(const QString& agent)
{
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.agent = agent.toUtf8();
}

QByteArray FetchAgent()
{
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.agent;
}

void SetHostPace(const ST_PACE& pace)
{
    auto pacing = std::make_shared<CHostPacing>(pace);
    SharedNetwork& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.pacing = std::move(pacing);
}
