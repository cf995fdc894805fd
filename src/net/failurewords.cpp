// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/failurewords.h"

#include <curl/curl.h>

#include "net/urlsource.h"

QString FetchFailureWords(const ST_FETCHOUTCOME& outcome)
{
    switch (outcome.eResult)
    {
    case FetchResult::BadAddress:
        return QStringLiteral("网址无效");
    case FetchResult::Refused:
        return QStringLiteral("页面超出大小限制");
    case FetchResult::Redirect:
        return QStringLiteral("拒绝转向本机或局域网的地址");
    case FetchResult::Network:
        break;
    default:
        return outcome.strText;
    }
    switch (outcome.nCurlError)
    {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("无法连接");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("连接超时");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("找不到服务器");
    default:
        return outcome.strText;
    }
}
