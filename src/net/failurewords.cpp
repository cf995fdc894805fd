// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/failurewords.h"

#include <QCoreApplication>

#include <curl/curl.h>

#include "net/urlsource.h"

namespace
{

// The program's own words for the common causes, untranslated.
const char* const kBadAddress = QT_TRANSLATE_NOOP("FailureWords", "网址无效");
const char* const kTooLarge = QT_TRANSLATE_NOOP("FailureWords", "页面超出大小限制");
const char* const kPrivateRedirect =
    QT_TRANSLATE_NOOP("FailureWords", "拒绝转向本机或局域网的地址");
const char* const kNoConnection = QT_TRANSLATE_NOOP("FailureWords", "无法连接");
const char* const kTimedOut = QT_TRANSLATE_NOOP("FailureWords", "连接超时");
const char* const kNoServer = QT_TRANSLATE_NOOP("FailureWords", "找不到服务器");
const char* const kThrottled = QT_TRANSLATE_NOOP("FailureWords", "网站持续限制访问，请稍后再试");

// The program's own words for the outcome; null for any other failure,
// which libcurl's or the system's words tell.
const char* CommonFailureWords(const ST_FETCHOUTCOME& outcome)
{
    switch (outcome.eResult)
    {
    case FetchResult::BadAddress:
        return kBadAddress;
    case FetchResult::Refused:
        return kTooLarge;
    case FetchResult::Redirect:
        return kPrivateRedirect;
    case FetchResult::Throttled:
        return kThrottled;
    case FetchResult::Network:
        break;
    default:
        return nullptr;
    }
    switch (outcome.nCurlError)
    {
    case CURLE_COULDNT_CONNECT:
        return kNoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kNoServer;
    default:
        return nullptr;
    }
}

} // namespace

QString FetchFailureWords(const ST_FETCHOUTCOME& outcome)
{
    const char* words = CommonFailureWords(outcome);
    return words != nullptr ? QCoreApplication::translate("FailureWords", words) : outcome.strText;
}

QString FetchFailureLogWords(const ST_FETCHOUTCOME& outcome)
{
    const char* words = CommonFailureWords(outcome);
    return words != nullptr ? QString::fromUtf8(words) : outcome.strText;
}

QString ShownFailureWords(const QString& logWords)
{
    for (const char* words : {kBadAddress, kTooLarge, kPrivateRedirect, kNoConnection, kTimedOut,
                              kNoServer, kThrottled})
    {
        if (logWords == QString::fromUtf8(words))
            return QCoreApplication::translate("FailureWords", words);
    }
    return logWords;
}
