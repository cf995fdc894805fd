// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "tests/support/testserver.h"

// A stand-in for the sites' data service on one host of a test server,
// checking what the real one checks: a call without the token cookie gets
// "令牌为空" and the cookie; a call signed with another token than the
// cookie's, or with an old one, gets "令牌过期" and a new cookie; a call of a
// service that wants a login and comes without the login cookie gets "需要
// 登录". Calls that pass are answered by the handler given for their service.
class DataServiceStandIn
{
public:
    using Answer = std::function<QByteArray(const QJsonObject& data)>;

    // host: "h5api.m.taobao.com" and the like; its cookies are set for the
    // site's domain (".taobao.com").
    DataServiceStandIn(TestHttpServer& server, QString host);

    // Answers the calls of a service; with bLogin the call must carry the
    // login cookie "cookie2".
    void Serve(const QString& api, const QString& version, Answer answer, bool bLogin = false);

    // The next calls that pass the checks are refused instead: count times as
    // too many ("FAIL_SYS_TRAFFIC_LIMIT"), or with a check naming url until a
    // call carries the check cookie "x5sec". The check's page at url (on
    // this server) sets that cookie for the site's domain, as passing the
    // check in a browser does.
    void ThrottleNext(int count);
    void CheckNext(const QString& url);
    // As CheckNext, for the calls whose data holds dataPart alone (an item's
    // number: the check comes at that item).
    void CheckCallsWith(const QByteArray& dataPart, const QString& url);
    // As CheckNext, for the calls whose data holds any of dataParts.
    void CheckCallsWith(const QList<QByteArray>& dataParts, const QString& url);
    // As CheckNext, but the calls are sent on to the check's page (a 302)
    // instead of answered, as the site sends a call it doubts. The page sets
    // no cookie: the call's own fetch reaches it, and only the user passes
    // it (a test adds "x5sec" to the cookie store).
    void SendNextToCheck(const QString& url);
    // The token of the cookie set so far grows old: the next call signed
    // with it gets a new one.
    void RenewToken();

    // Calls that came, and those of them that passed the token checks.
    int Calls() const;
    int SignedCalls() const;
    // The calls that passed the token checks with dataPart in their data,
    // whatever their answer.
    int SignedCallsWith(const QByteArray& dataPart) const;
    // The "data" of each call that passed, in order.
    std::vector<QByteArray> CallData() const;
    // The most calls it had under way at once, and the shortest time from
    // the end of one call's answer to the start of the next call.
    int MostAtOnce() const;
    std::chrono::milliseconds ShortestGap() const;

    // The whole answer for a call's data: {"api":…,"v":…,"ret":["SUCCESS::调用成功"],"data":…}.
    static QByteArray Success(const QString& api, const QString& version, const QByteArray& data);

private:
    void SetCheck(const QList<QByteArray>& dataParts, const QString& url, bool bSent);
    void BeginCall();
    void EndCall();
    void Handle(const QString& api, const QString& version, const Answer& answer, bool bLogin,
                const httplib::Request& request, httplib::Response& response);
    void Refuse(httplib::Response& response, const QString& api, const QString& version,
                const QString& ret, bool bNewToken);

    TestHttpServer& m_server;
    const QString m_strHost;
    const QString m_strDomain;
    mutable std::mutex m_mutex;
    int m_nToken = 0; // the number of the token the cookie holds
    bool m_bTokenSet = false;
    int m_nThrottle = 0;
    QString m_strCheck;
    std::vector<std::string> m_checkData;
    bool m_bCheckBySending = false;
    std::vector<std::string> m_signedData;
    int m_nCalls = 0;
    int m_nSigned = 0;
    std::vector<QByteArray> m_callData;
    // The calls under way and the times between them, apart from m_mutex,
    // which a call holds while it is checked.
    mutable std::mutex m_timingMutex;
    int m_nUnderWay = 0;
    int m_nMostAtOnce = 0;
    std::optional<std::chrono::steady_clock::time_point> m_lastEnd;
    std::chrono::milliseconds m_shortestGap = std::chrono::milliseconds::max();
};
