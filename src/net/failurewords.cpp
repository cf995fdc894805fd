// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/failurewords.h"

#include <algorithm>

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
const char* const kPrivateAddress = QT_TRANSLATE_NOOP("FailureWords", "拒绝访问本机或局域网的地址");
const char* const kNoConnection = QT_TRANSLATE_NOOP("FailureWords", "无法连接");
const char* const kTimedOut = QT_TRANSLATE_NOOP("FailureWords", "连接超时");
const char* const kNoServer = QT_TRANSLATE_NOOP("FailureWords", "找不到服务器");
const char* const kNoAnswer = QT_TRANSLATE_NOOP("FailureWords", "服务器没有回答");
const char* const kBrokenOff = QT_TRANSLATE_NOOP("FailureWords", "连接中断");
const char* const kInsecure = QT_TRANSLATE_NOOP("FailureWords", "安全连接失败");
const char* const kTooManyRedirects = QT_TRANSLATE_NOOP("FailureWords", "转向次数过多");
const char* const kNotJson = QT_TRANSLATE_NOOP("FailureWords", "数据服务的回答不是JSON");
const char* const kNoResult = QT_TRANSLATE_NOOP("FailureWords", "数据服务的回答中没有结果");
const char* const kAnswerTooLarge = QT_TRANSLATE_NOOP("FailureWords", "数据服务的回答过大");
const char* const kCallRefused = QT_TRANSLATE_NOOP("FailureWords", "数据服务拒绝了调用（HTTP %1）");
const char* const kThrottled = QT_TRANSLATE_NOOP("FailureWords", "网站持续限制访问，请稍后再试");

const char* const kOwnWords[] = {
    kBadAddress,       kTooLarge, kPrivateRedirect, kPrivateAddress, kNoConnection,
    kTimedOut,         kNoServer, kNoAnswer,        kBrokenOff,      kInsecure,
    kTooManyRedirects, kNotJson,  kNoResult,        kAnswerTooLarge, kCallRefused,
    kThrottled,
};

// The program's own words for a transfer libcurl ended with this code;
// null for any other.
const char* CurlFailureWords(int code)
{
    switch (code)
    {
    case CURLE_COULDNT_CONNECT:
        return kNoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kNoServer;
    case CURLE_GOT_NOTHING:
        return kNoAnswer;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return kBrokenOff;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return kInsecure;
    case CURLE_TOO_MANY_REDIRECTS:
        return kTooManyRedirects;
    default:
        return nullptr;
    }
}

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
    case FetchResult::Private:
        return kPrivateAddress;
    case FetchResult::Throttled:
        return kThrottled;
    case FetchResult::Network:
        // A body that ended before its length has no code of libcurl's.
        return outcome.nCurlError == CURLE_OK ? kBrokenOff : CurlFailureWords(outcome.nCurlError);
    default:
        return nullptr;
    }
}

QString Translated(const char* words)
{
    return QCoreApplication::translate("FailureWords", words);
}

} // namespace

QString FetchFailureWords(const ST_FETCHOUTCOME& outcome)
{
    const char* words = CommonFailureWords(outcome);
    return words != nullptr ? Translated(words) : outcome.strText;
}

QString FetchFailureLogWords(const ST_FETCHOUTCOME& outcome)
{
    const char* words = CommonFailureWords(outcome);
    return words != nullptr ? QString::fromUtf8(words) : outcome.strText;
}

QString TransferFailureWords(int nCurlError, const QString& text)
{
    const char* words = CurlFailureWords(nCurlError);
    return words != nullptr ? Translated(words) : text;
}

QString ForeignAnswerLogWords(ForeignAnswer kind, long nHttpStatus)
{
    switch (kind)
    {
    case ForeignAnswer::NotJson:
        return QString::fromUtf8(kNotJson);
    case ForeignAnswer::NoResult:
        return QString::fromUtf8(kNoResult);
    case ForeignAnswer::TooLarge:
        return QString::fromUtf8(kAnswerTooLarge);
    case ForeignAnswer::Refused:
        break;
    }
    return QString::fromUtf8(kCallRefused).arg(nHttpStatus);
}

QString ShownFailureWords(const QString& logWords)
{
    for (const char* words : kOwnWords)
    {
        const QString own = QString::fromUtf8(words);
        const qsizetype number = own.indexOf(u"%1");
        if (number < 0)
        {
            if (logWords == own)
                return Translated(words);
            continue;
        }
        const QStringView before = QStringView(own).left(number);
        const QStringView after = QStringView(own).sliced(number + 2);
        if (logWords.size() <= before.size() + after.size() || !logWords.startsWith(before) ||
            !logWords.endsWith(after))
            continue;
        const QString value =
            logWords.sliced(before.size(), logWords.size() - before.size() - after.size());
        if (std::all_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }))
            return Translated(words).arg(value);
    }
    return logWords;
}
