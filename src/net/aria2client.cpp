// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/aria2client.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "net/curlhandles.h"

namespace
{

// A reply of the daemon is a few kilobytes; a status list of a whole shop
// stays far below this.
constexpr std::size_t kMostReplyBytes = 16u << 20;
constexpr long kConnectSeconds = 5;
constexpr long kCallSeconds = 30;

// aria2's code for a refused secret.
constexpr int kUnauthorizedCode = 1;

// The states a download has at the daemon.
const QStringList kStates = {QStringLiteral("active"), QStringLiteral("waiting"),
                             QStringLiteral("paused"), QStringLiteral("complete"),
                             QStringLiteral("error"),  QStringLiteral("removed")};

struct ST_COLLECTED
{
    QByteArray bytes;
    bool bTooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<ST_COLLECTED*>(target);
    const size_t bytes = size * count;
    if (static_cast<std::size_t>(reply->bytes.size()) + bytes > kMostReplyBytes)
    {
        reply->bTooLarge = true;
        return 0;
    }
    reply->bytes.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

ST_ARIA2REPLY Failure(Aria2Failure failure, QString text, int curlError = CURLE_OK)
{
    ST_ARIA2REPLY reply;
    reply.eFailure = failure;
    reply.strText = std::move(text);
    reply.nCurlError = curlError;
    return reply;
}

// One download's answer within a status list: [{gid, status, ...}], or the
// error of that call ({code, message}). False when it is neither.
bool ReadStatus(const QJsonValue& answer, ST_ARIA2STATUS& status)
{
    if (answer.isObject())
        return answer.toObject().contains(QStringLiteral("message"));
    if (!answer.isArray())
        return false;
    const QJsonObject fields = answer.toArray().at(0).toObject();
    status.strStatus = fields.value(QStringLiteral("status")).toString();
    if (!kStates.contains(status.strStatus))
        return false;
    status.strErrorMessage = fields.value(QStringLiteral("errorMessage")).toString();
    bool bNumber = false;
    const qint64 length =
        fields.value(QStringLiteral("totalLength")).toString().toLongLong(&bNumber);
    status.nTotalLength = bNumber ? length : -1;
    return true;
}

// Reads the daemon's answer to one call: its result, or its error.
ST_ARIA2REPLY ReadAnswer(const QJsonValue& answer)
{
    const QJsonObject object = answer.toObject();
    if (object.contains(QStringLiteral("result")))
    {
        ST_ARIA2REPLY reply;
        reply.result = object.value(QStringLiteral("result"));
        return reply;
    }
    const QJsonObject error = object.value(QStringLiteral("error")).toObject();
    const QString message = error.value(QStringLiteral("message")).toString();
    if (error.value(QStringLiteral("code")).toInt() == kUnauthorizedCode &&
        message == u"Unauthorized")
        return Failure(Aria2Failure::Unauthorized, message);
    return Failure(Aria2Failure::Refused, message);
}

// One picture's answer within an add: [gid], or the error of that call.
ST_ARIA2REPLY ReadAdded(const QJsonValue& answer)
{
    const QJsonObject error = answer.toObject();
    if (error.contains(QStringLiteral("message")))
        return Failure(Aria2Failure::Refused, error.value(QStringLiteral("message")).toString());
    const QJsonValue gid = answer.toArray().at(0);
    if (!gid.isString())
        return Failure(Aria2Failure::Foreign, QStringLiteral("no gid in the answer"));
    ST_ARIA2REPLY reply;
    reply.result = gid;
    return reply;
}

// The parameters of aria2.addUri for a picture: its address, and its folder,
// name and header lines as options.
QJsonArray AddParams(const ST_ARIA2FILE& file)
{
    QJsonObject options{{QStringLiteral("dir"), file.strDir}, {QStringLiteral("out"), file.strOut}};
    if (!file.arrHeaders.isEmpty())
        options.insert(QStringLiteral("header"), QJsonArray::fromStringList(file.arrHeaders));
    return {QJsonArray{file.strAddress}, options};
}

} // namespace

CAria2Client::CAria2Client(QString address, QString secret)
    : m_strAddress(std::move(address)), m_strSecret(std::move(secret))
{
}

ST_ARIA2REPLY CAria2Client::Post(const QJsonObject& call) const
{
    if (!m_strAddress.startsWith(u"http://") && !m_strAddress.startsWith(u"https://"))
        return Failure(Aria2Failure::Unreachable, QStringLiteral("not an http:// address"),
                       CURLE_URL_MALFORMAT);
    const QByteArray address = m_strAddress.toUtf8();
    const QByteArray body = QJsonDocument(call).toJson(QJsonDocument::Compact);
    EasyHandle easy;
    if (easy.get() == nullptr)
        return Failure(Aria2Failure::Unreachable, QStringLiteral("out of memory"));
    HeaderList headers;
    headers.Append("Content-Type: application/json");
    ST_COLLECTED reply;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* curl = easy.get();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kCallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    if (reply.bTooLarge)
        return Failure(Aria2Failure::TooLarge, QStringLiteral("the answer is too large"));
    if (result != CURLE_OK)
    {
        return Failure(
            Aria2Failure::Unreachable,
            QString::fromUtf8(errorText[0] != '\0' ? errorText : curl_easy_strerror(result)),
            result);
    }
    QJsonParseError parse{};
    const QJsonDocument answer = QJsonDocument::fromJson(reply.bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !answer.isObject())
    {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return Failure(Aria2Failure::Foreign,
                       QStringLiteral("HTTP %1, not an answer of aria2").arg(status));
    }
    return ReadAnswer(answer.object());
}

QJsonObject CAria2Client::Request(const QString& method, const QJsonArray& params) const
{
    QJsonArray withToken{QStringLiteral("token:") + m_strSecret};
    for (const QJsonValue& param : params)
        withToken.append(param);
    return {{QStringLiteral("methodName"), method}, {QStringLiteral("params"), withToken}};
}

ST_ARIA2REPLY CAria2Client::Call(const QString& method, const QJsonArray& params) const
{
    const QJsonObject request = Request(method, params);
    return Post({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                 {QStringLiteral("id"), QStringLiteral("kestrow")},
                 {QStringLiteral("method"), method},
                 {QStringLiteral("params"), request.value(QStringLiteral("params"))}});
}

ST_ARIA2REPLY CAria2Client::Check() const
{
    return Call(QStringLiteral("aria2.getVersion"), {});
}

ST_ARIA2REPLY CAria2Client::Multicall(const QJsonArray& calls, QJsonArray& answers) const
{
    answers = {};
    ST_ARIA2REPLY reply = Post({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                {QStringLiteral("id"), QStringLiteral("kestrow")},
                                {QStringLiteral("method"), QStringLiteral("system.multicall")},
                                {QStringLiteral("params"), QJsonArray{calls}}});
    if (reply.eFailure != Aria2Failure::None)
        return reply;
    const QJsonArray list = reply.result.toArray();
    if (!reply.result.isArray() || list.size() != calls.size())
        return Failure(Aria2Failure::Foreign, QStringLiteral("not a list of answers"));
    // The daemon checks the secret of each call on its own.
    for (const QJsonValue& answer : list)
    {
        if (answer.toObject().value(QStringLiteral("message")).toString() == u"Unauthorized")
            return Failure(Aria2Failure::Unauthorized, QStringLiteral("Unauthorized"));
    }
    answers = list;
    return reply;
}

ST_ARIA2REPLY CAria2Client::AddUri(const ST_ARIA2FILE& file) const
{
    ST_ARIA2REPLY reply = Call(QStringLiteral("aria2.addUri"), AddParams(file));
    if (reply.eFailure == Aria2Failure::None && !reply.result.isString())
        return Failure(Aria2Failure::Foreign, QStringLiteral("no gid in the answer"));
    return reply;
}

ST_ARIA2REPLY CAria2Client::AddUris(const std::vector<ST_ARIA2FILE>& files,
                                    std::vector<ST_ARIA2REPLY>& added) const
{
    added.clear();
    if (files.empty())
        return {};
    QJsonArray calls;
    for (const ST_ARIA2FILE& file : files)
        calls.append(Request(QStringLiteral("aria2.addUri"), AddParams(file)));
    QJsonArray answers;
    const ST_ARIA2REPLY reply = Multicall(calls, answers);
    for (const QJsonValue& answer : answers)
        added.push_back(ReadAdded(answer));
    return reply;
}

ST_ARIA2REPLY CAria2Client::TellStatuses(const QStringList& gids,
                                         std::vector<ST_ARIA2STATUS>& statuses) const
{
    statuses.clear();
    if (gids.isEmpty())
        return {};
    const QJsonArray keys{QStringLiteral("gid"), QStringLiteral("status"),
                          QStringLiteral("errorMessage"), QStringLiteral("totalLength")};
    QJsonArray calls;
    for (const QString& gid : gids)
        calls.append(Request(QStringLiteral("aria2.tellStatus"), {gid, keys}));
    QJsonArray answers;
    const ST_ARIA2REPLY reply = Multicall(calls, answers);
    if (reply.eFailure != Aria2Failure::None)
        return reply;
    for (qsizetype i = 0; i < gids.size(); ++i)
    {
        ST_ARIA2STATUS status;
        status.strGid = gids[i];
        // Each answer is [status], or the error of that call: a download the
        // daemon no longer knows.
        if (!ReadStatus(answers.at(i), status))
        {
            statuses.clear();
            return Failure(Aria2Failure::Foreign, QStringLiteral("not a state of a download"));
        }
        statuses.push_back(std::move(status));
    }
    return reply;
}

ST_ARIA2REPLY CAria2Client::Remove(const QString& gid) const
{
    return Call(QStringLiteral("aria2.remove"), {gid});
}

ST_ARIA2REPLY CAria2Client::RemoveAll(const QStringList& gids) const
{
    if (gids.isEmpty())
        return {};
    QJsonArray calls;
    for (const QString& gid : gids)
        calls.append(Request(QStringLiteral("aria2.remove"), {gid}));
    QJsonArray answers;
    return Multicall(calls, answers);
}
