// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/dataverdict.h"

#include <algorithm>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "net/addressscope.h"
#include "net/failurewords.h"
#include "net/throttlerule.h"
#include "text/logsecrets.h"
#include "text/pagegate.h"

namespace
{

// What an answer that is none of the service's carries when it sends the
// visitor on to a check page by a script.
constexpr QStringView kCheckPageMarkers[] = {u"_____tmd_____/punish", u"//punish.taobao.com",
                                             u"//punish.tmall.com", u"//bixi.alicdn.com/punish/"};

bool HasAny(const QStringList& codes, std::initializer_list<QStringView> parts)
{
    for (const QString& code : codes)
    {
        for (QStringView part : parts)
        {
            if (code.contains(part))
                return true;
        }
    }
    return false;
}

// A JSONP answer ("mtopjsonp2({...})") holds the same object as a JSON one.
// Nothing when the body is neither.
std::optional<QJsonObject> AnswerObject(QByteArrayView body)
{
    QByteArrayView json = body.trimmed();
    if (!json.startsWith('{'))
    {
        const qsizetype open = json.indexOf('(');
        const qsizetype close = json.lastIndexOf(')');
        if (open >= 0 && close > open)
            json = json.sliced(open + 1, close - open - 1);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.object();
}

// The answer's words reach the status line and the log file: an answer
// that echoes the request keeps no cookie of it. A check's page is kept only
// when it is one of the sites' own: the login window never opens a page from
// elsewhere.
ST_DATAVERDICT Verdict(DataVerdict verdict, QString text, QString checkAddress = {})
{
    if (!IsSitePage(checkAddress))
        checkAddress.clear();
    return {verdict, WithoutSecrets(std::move(text)), std::move(checkAddress)};
}

bool NamesCheckPage(QByteArrayView body)
{
    const QString text = QString::fromUtf8(body.first(std::min<qsizetype>(body.size(), 4096)));
    return std::any_of(std::begin(kCheckPageMarkers), std::end(kCheckPageMarkers),
                       [&text](QStringView marker) { return text.contains(marker); });
}

} // namespace

ST_DATAVERDICT JudgeDataAnswer(long nHttpStatus, QByteArrayView body, const QString& finalAddress)
{
    if (IsTooManyStatus(nHttpStatus))
        return Verdict(DataVerdict::Throttled, QStringLiteral("HTTP %1").arg(nHttpStatus));
    if (IsCheckPageAddress(finalAddress))
        return Verdict(DataVerdict::Check, QString(), finalAddress);

    const std::optional<QJsonObject> parsed = AnswerObject(body);
    const QJsonObject answer = parsed.value_or(QJsonObject());
    QStringList codes;
    QString text;
    for (const QJsonValue& entry : answer.value(u"ret").toArray())
    {
        const QString item = entry.toString();
        codes.append(item.section(QStringLiteral("::"), 0, 0));
        // The words follow the last "::" of the first entry that has any.
        if (text.isEmpty() && item.contains(QStringLiteral("::")))
            text = item.section(QStringLiteral("::"), -1);
    }
    if (text.isEmpty() && !codes.isEmpty())
        text = codes.first();
    const QString checkAddress = answer.value(u"data").toObject().value(u"url").toString();
    // An older form of the check has no "ret": {"rgv587_flag":"sm","url":…}.
    if (codes.isEmpty() && answer.contains(u"rgv587_flag"))
        return Verdict(DataVerdict::Check, QString(), answer.value(u"url").toString());
    if (codes.isEmpty())
    {
        // An answer of a gateway before the service that sends the call on
        // to a check page names it in its data.
        if (IsCheckPageAddress(checkAddress))
            return Verdict(DataVerdict::Check, QString(), checkAddress);
        if (NamesCheckPage(body))
            return Verdict(DataVerdict::Check, QString(), finalAddress);
        ForeignAnswer kind = parsed ? ForeignAnswer::NoResult : ForeignAnswer::NotJson;
        if (nHttpStatus < 200 || nHttpStatus > 299)
            kind = ForeignAnswer::Refused;
        return Verdict(DataVerdict::Other, ForeignAnswerLogWords(kind, nHttpStatus));
    }
    if (codes.first().startsWith(u"SUCCESS"))
        return Verdict(DataVerdict::Success, text);
    if (HasAny(codes, {u"FAIL_SYS_TOKEN_EMPTY", u"FAIL_SYS_TOKEN_EXOIRED",
                       u"FAIL_SYS_TOKEN_EXPIRED", u"FAIL_SYS_ILLEGAL_ACCESS"}))
        return Verdict(DataVerdict::Token, text);
    if (HasAny(codes, {u"FAIL_SYS_USER_VALIDATE", u"RGV587_ERROR"}) ||
        IsCheckPageAddress(checkAddress))
        return Verdict(DataVerdict::Check, text, checkAddress);
    if (HasAny(codes, {u"SESSION_EXPIRED", u"NEED_LOGIN", u"FAIL_SYS_LOGIN", u"SID_INVALID",
                       u"AUTH_REJECT"}))
        return Verdict(DataVerdict::Login, text);
    if (HasAny(codes, {u"TRAFFIC_LIMIT", u"FLOW_LIMIT", u"FLOWLIMIT", u"FREQUENCY_LIMIT"}))
        return Verdict(DataVerdict::Throttled, text);
    return Verdict(DataVerdict::Other, answer.value(u"ret").toArray().first().toString());
}
