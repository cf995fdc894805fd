// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/dataservice.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QUrl>

namespace
{

// The token of number n as the cookie holds it: the token, "_", and a time.
std::string TokenCookieValue(int n)
{
    return "token" + std::to_string(n) + "_1893456000000";
}

std::string TokenOfNumber(int n)
{
    return "token" + std::to_string(n);
}

// The value of one cookie of a request's Cookie line.
std::string CookieOf(const httplib::Request& request, const std::string& name)
{
    const std::string line = request.get_header_value("Cookie");
    size_t at = 0;
    while (at < line.size())
    {
        size_t end = line.find(';', at);
        if (end == std::string::npos)
            end = line.size();
        std::string pair = line.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.rfind(name + "=", 0) == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

} // namespace

DataServiceStandIn::DataServiceStandIn(TestHttpServer& server, QString host)
    : m_server(server), m_strHost(std::move(host)), m_strDomain(m_strHost.section(u'.', -2, -1))
{
}

QByteArray DataServiceStandIn::Success(const QString& api, const QString& version,
                                       const QByteArray& data)
{
    return "{\"api\":\"" + api.toUtf8() + "\",\"v\":\"" + version.toUtf8() +
           "\",\"ret\":[\"SUCCESS::调用成功\"],\"data\":" + data + "}";
}

void DataServiceStandIn::Serve(const QString& api, const QString& version, Answer answer,
                               bool bLogin)
{
    const std::string key = "https://" + m_strHost.toStdString() + "/h5/" +
                            api.toLower().toStdString() + "/" + version.toStdString() + "/";
    m_server.Route(key,
                   [this, api, version, answer = std::move(answer),
                    bLogin](const httplib::Request& request, httplib::Response& response)
                   {
                       BeginCall();
                       Handle(api, version, answer, bLogin, request, response);
                       EndCall();
                   });
}

void DataServiceStandIn::BeginCall()
{
    std::lock_guard lock(m_timingMutex);
    m_nMostAtOnce = std::max(m_nMostAtOnce, ++m_nUnderWay);
    if (m_lastEnd)
        m_shortestGap =
            std::min(m_shortestGap, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - *m_lastEnd));
}

void DataServiceStandIn::EndCall()
{
    std::lock_guard lock(m_timingMutex);
    --m_nUnderWay;
    m_lastEnd = std::chrono::steady_clock::now();
}

int DataServiceStandIn::MostAtOnce() const
{
    std::lock_guard lock(m_timingMutex);
    return m_nMostAtOnce;
}

std::chrono::milliseconds DataServiceStandIn::ShortestGap() const
{
    std::lock_guard lock(m_timingMutex);
    return m_shortestGap;
}

void DataServiceStandIn::ThrottleNext(int count)
{
    std::lock_guard lock(m_mutex);
    m_nThrottle = count;
}

void DataServiceStandIn::CheckNext(const QString& url)
{
    CheckCallsWith(QByteArray(), url);
}

void DataServiceStandIn::CheckCallsWith(const QByteArray& dataPart, const QString& url)
{
    CheckCallsWith(QList<QByteArray>{dataPart}, url);
}

void DataServiceStandIn::CheckCallsWith(const QList<QByteArray>& dataParts, const QString& url)
{
    SetCheck(dataParts, url, false);
}

void DataServiceStandIn::SendNextToCheck(const QString& url)
{
    SetCheck({QByteArray()}, url, true);
}

void DataServiceStandIn::SetCheck(const QList<QByteArray>& dataParts, const QString& url,
                                  bool bSent)
{
    {
        std::lock_guard lock(m_mutex);
        m_strCheck = url;
        m_bCheckBySending = bSent;
        m_checkData.clear();
        for (const QByteArray& part : dataParts)
            m_checkData.push_back(part.toStdString());
    }
    const std::string cookie = "x5sec=passed; Domain=." + m_strDomain.toStdString() + "; Path=/";
    // Keyed as the server names a request: the host as its Host line gives
    // it, a default port left out. A call sent on to the page reaches it
    // itself: that page passes nothing.
    const QUrl page(url);
    m_server.Route(
        (page.scheme() + QStringLiteral("://") + page.host() + page.path()).toStdString(),
        TestHttpServer::Body("<html><title>ok</title></html>", "text/html",
                             bSent ? httplib::Headers()
                                   : httplib::Headers{{"Set-Cookie", cookie}}));
}

void DataServiceStandIn::RenewToken()
{
    std::lock_guard lock(m_mutex);
    ++m_nToken;
}

int DataServiceStandIn::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_nCalls;
}

int DataServiceStandIn::SignedCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_nSigned;
}

int DataServiceStandIn::SignedCallsWith(const QByteArray& dataPart) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_signedData.begin(), m_signedData.end(),
                      [&dataPart](const std::string& data)
                      { return data.find(dataPart.toStdString()) != std::string::npos; }));
}

std::vector<QByteArray> DataServiceStandIn::CallData() const
{
    std::lock_guard lock(m_mutex);
    return m_callData;
}

void DataServiceStandIn::Refuse(httplib::Response& response, const QString& api,
                                const QString& version, const QString& ret, bool bNewToken)
{
    if (bNewToken)
    {
        const std::string attributes = "; Domain=." + m_strDomain.toStdString() + "; Path=/";
        response.set_header("Set-Cookie", "_m_h5_tk=" + TokenCookieValue(m_nToken) + attributes);
        response.set_header("Set-Cookie",
                            "_m_h5_tk_enc=enc" + std::to_string(m_nToken) + attributes);
    }
    const QByteArray body = "{\"api\":\"" + api.toUtf8() + "\",\"v\":\"" + version.toUtf8() +
                            "\",\"ret\":[\"" + ret.toUtf8() + "\"],\"data\":{}}";
    response.set_content(body.toStdString(), "application/json;charset=UTF-8");
}

void DataServiceStandIn::Handle(const QString& api, const QString& version, const Answer& answer,
                                bool bLogin, const httplib::Request& request,
                                httplib::Response& response)
{
    std::unique_lock lock(m_mutex);
    ++m_nCalls;
    const std::string cookie = CookieOf(request, "_m_h5_tk");
    if (cookie.empty() || !m_bTokenSet)
    {
        m_bTokenSet = true;
        Refuse(response, api, version, QStringLiteral("FAIL_SYS_TOKEN_EMPTY::令牌为空"), true);
        return;
    }
    const std::string token = cookie.substr(0, cookie.find('_'));
    const std::string data = request.get_param_value("data");
    const std::string signedText = token + "&" + request.get_param_value("t") + "&" +
                                   request.get_param_value("appKey") + "&" + data;
    const std::string sign =
        QCryptographicHash::hash(QByteArray::fromStdString(signedText), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    if (token != TokenOfNumber(m_nToken) || sign != request.get_param_value("sign") ||
        request.get_param_value("api") != api.toStdString())
    {
        Refuse(response, api, version, QStringLiteral("FAIL_SYS_TOKEN_EXOIRED::令牌过期"), true);
        return;
    }
    ++m_nSigned;
    m_signedData.push_back(data);
    if (bLogin && CookieOf(request, "cookie2").empty())
    {
        Refuse(response, api, version, QStringLiteral("FAIL_SYS_SESSION_EXPIRED::Session过期"),
               false);
        return;
    }
    if (m_nThrottle > 0)
    {
        --m_nThrottle;
        Refuse(response, api, version,
               QStringLiteral("FAIL_SYS_TRAFFIC_LIMIT::哎哟喂,被挤爆啦,请稍后重试"), false);
        return;
    }
    if (!m_strCheck.isEmpty() && !CookieOf(request, "x5sec").empty())
        m_strCheck.clear();
    if (!m_strCheck.isEmpty() && std::any_of(m_checkData.begin(), m_checkData.end(),
                                             [&data](const std::string& part)
                                             { return data.find(part) != std::string::npos; }))
    {
        if (m_bCheckBySending)
        {
            response.status = 302;
            response.set_header("Location", m_strCheck.toStdString());
            return;
        }
        const QByteArray body = "{\"ret\":[\"FAIL_SYS_USER_VALIDATE\",\"RGV587_ERROR::SM::哎哟喂,"
                                "被挤爆啦,请稍后重试\"],\"data\":{\"url\":\"" +
                                m_strCheck.toUtf8() + "\"}}";
        response.set_content(body.toStdString(), "application/json;charset=UTF-8");
        return;
    }
    m_callData.push_back(QByteArray::fromStdString(data));
    lock.unlock();
    const QJsonObject parameters =
        QJsonDocument::fromJson(QByteArray::fromStdString(data)).object();
    response.set_content(answer(parameters).toStdString(), "application/json;charset=UTF-8");
}
