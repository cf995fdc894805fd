// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/dataclient.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrl>

#include "net/cookiestore.h"
#include "net/failurewords.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "net/pacedcall.h"
#include "net/urlsource.h"

const QString kWebAppKey = QStringLiteral("12574478");

namespace
{

const QByteArray kTokenCookie = QByteArrayLiteral("_m_h5_tk");
constexpr std::uint32_t kCallTimeoutMs = 20000;
// A user who closed the login window without logging in is asked again,
// but not for ever.
constexpr int kMostGatesPerCall = 3;

// The token is the token cookie's value up to its "_" (what follows is
// when it expires).
QByteArray TokenFor(const QString& host)
{
    const std::shared_ptr<CCookieStore> cookies = SharedCookieStore();
    if (!cookies)
        return {};
    const QByteArray value = cookies->Value(host, kTokenCookie);
    return value.left(value.indexOf('_') < 0 ? value.size() : value.indexOf('_'));
}

// The words of a call given up on after an hour of cool-downs, as the log
// keeps them.
QString GivenUpWords()
{
    ST_FETCHOUTCOME outcome;
    outcome.eResult = FetchResult::Throttled;
    return FetchFailureLogWords(outcome);
}

// One attempt of a call, its answer judged: a fetch that brought no
// answer of the service ends the call, an answer that says too many has the
// call made again after a cool-down, and only a success calms the host.
ST_PACEDANSWER AttemptCall(ST_HTTPREQUEST& request, CUrlSource& source, ST_DATAANSWER& answer)
{
    const bool bFetched = source.Fetch(request, 0);
    const ST_FETCHOUTCOME& outcome = source.Outcome();
    if (!bFetched && outcome.eResult == FetchResult::Refused)
    {
        answer.verdict = {DataVerdict::Other,
                          ForeignAnswerLogWords(ForeignAnswer::TooLarge, outcome.nStatus),
                          {}};
        return {};
    }
    if (!bFetched && outcome.nStatus == 0)
    {
        answer.verdict = {DataVerdict::Other, FetchFailureLogWords(outcome), {}};
        return {};
    }
    answer.body = source.InflatedBody();
    answer.strFinalAddress = outcome.strFinalAddress;
    answer.verdict = JudgeDataAnswer(outcome.nStatus, answer.body, outcome.strFinalAddress);
    const ST_THROTTLING throttling = JudgeThrottling(
        outcome.nStatus, source.m_strRawHeaders, QDateTime::currentMSecsSinceEpoch(),
        answer.verdict.eVerdict == DataVerdict::Throttled);
    if (throttling.bTooMany)
        answer.verdict.eVerdict = DataVerdict::Throttled;
    return {throttling, answer.verdict.eVerdict == DataVerdict::Success};
}

} // namespace

QString DataCallSignature(const QByteArray& token, qint64 nTimeMs, const QString& appKey,
                          const QByteArray& data)
{
    const QByteArray signed_ =
        token + '&' + QByteArray::number(nTimeMs) + '&' + appKey.toUtf8() + '&' + data;
    return QString::fromLatin1(QCryptographicHash::hash(signed_, QCryptographicHash::Md5).toHex());
}

QString DataCallAddress(const ST_DATACALL& call, const QByteArray& token, qint64 nTimeMs,
                        const QString& appKey)
{
    const auto encoded = [](const QByteArray& text)
    { return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(text))); };
    const QString address =
        QStringLiteral("https://%1/h5/%2/%3/?jsv=2.7.2&appKey=%4&t=%5&sign=%6&api=%7&v=%3"
                       "&type=originaljson&dataType=json&timeout=%8")
            .arg(call.strHost, call.strApi.toLower(), call.strVersion, appKey,
                 QString::number(nTimeMs), DataCallSignature(token, nTimeMs, appKey, call.data),
                 call.strApi, QString::number(kCallTimeoutMs));
    return call.bPost ? address : address + QStringLiteral("&data=") + encoded(call.data);
}

CDataClient::CDataClient(const CStopSignal* pCancel, const CStopSignal* pStop,
                         std::function<void(int)> onWaiting, QString appKey)
    : m_pCancel(pCancel), m_pStop(pStop), m_onWaiting(std::move(onWaiting)),
      m_strAppKey(appKey.isEmpty() ? kWebAppKey : std::move(appKey))
{
}

void CDataClient::SetGatePasser(std::function<bool(const ST_DATAVERDICT&)> passGate)
{
    m_passGate = std::move(passGate);
}

ST_DATAANSWER CDataClient::Call(const ST_DATACALL& call)
{
    const std::shared_ptr<CHostPacing> pacing = SharedHostPacing();
    ST_HTTPREQUEST request(QString(), QString(), kCallTimeoutMs);
    request.strHeaders =
        QStringLiteral("Accept: application/json\r\nAccept-Encoding: gzip, deflate");
    if (!call.strReferer.isEmpty())
        request.strHeaders += QStringLiteral("\r\nReferer: ") + call.strReferer;
    if (call.bPost)
    {
        request.strHeaders += QStringLiteral("\r\nContent-Type: application/x-www-form-urlencoded");
        request.strVerb = QStringLiteral("POST");
        request.pPostData = "data=" + QUrl::toPercentEncoding(QString::fromUtf8(call.data));
    }
    request.pCancel = m_pCancel;
    request.pStop = m_pStop;
    CUrlSource source;
    bool bSignedAgain = false;
    bool bCheckPassed = false;
    int gates = 0;
    for (;;)
    {
        ST_DATAANSWER answer;
        const auto attempt = [&]
        {
            answer = {};
            request.strAddress = DataCallAddress(call, TokenFor(call.strHost),
                                                 QDateTime::currentMSecsSinceEpoch(), m_strAppKey);
            return AttemptCall(request, source, answer);
        };
        switch (CallAtPace(*pacing, call.strHost, m_pCancel, m_pStop, m_onWaiting, attempt))
        {
        case PacedEnd::Stopped:
            answer = {};
            answer.verdict = {DataVerdict::Other, QStringLiteral("stopped"), {}};
            return answer;
        case PacedEnd::GivenUp:
            answer.verdict.strText = GivenUpWords();
            return answer;
        case PacedEnd::Answered:
            break;
        }
        if (answer.verdict.eVerdict == DataVerdict::Check)
            pacing->MetCheck(call.strHost);
        switch (answer.verdict.eVerdict)
        {
        case DataVerdict::Token:
            // The answer brought a new token cookie; a second refusal is
            // told as it is.
            if (bSignedAgain)
                return answer;
            bSignedAgain = true;
            continue;
        case DataVerdict::Login:
        case DataVerdict::Check:
            if (answer.verdict.eVerdict == DataVerdict::Check && bCheckPassed)
            {
                answer.verdict.bNotPassed = true;
                return answer;
            }
            if (!m_passGate || gates == kMostGatesPerCall || !m_passGate(answer.verdict))
                return answer;
            // A new login brings a new token with its first answer.
            ++gates;
            bSignedAgain = false;
            bCheckPassed = bCheckPassed || answer.verdict.eVerdict == DataVerdict::Check;
            continue;
        default:
            return answer;
        }
    }
}
