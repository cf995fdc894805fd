// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "net/dataverdict.h"

class CStopSignal;

// The key that the sites' web pages name themselves with to the data
// service; a setting may give another.
extern const QString kWebAppKey;

// One call of the sites' data service, as the shops' own pages make it.
struct ST_DATACALL
{
    QString strHost = QStringLiteral("h5api.m.taobao.com");
    QString strApi; // such as "mtop.taobao.pcdetail.data.get"
    QString strVersion = QStringLiteral("1.0");
    QByteArray data = "{}"; // the call's parameters, compact JSON
    QString strReferer;     // the page the call is made for
    // The data goes in a form body instead of the address, as 1688's shop
    // pages send their module calls; it is signed the same.
    bool bPost = false;
};

// The signature of a call: the md5 of "token&time&appKey&data" in lower-case
// hex, the token being the part of the token cookie before its "_".
QString DataCallSignature(const QByteArray& token, qint64 nTimeMs, const QString& appKey,
                          const QByteArray& data);

// The address of a call signed with token at nTimeMs; the data stands in it
// unless the call sends it in a form body.
QString DataCallAddress(const ST_DATACALL& call, const QByteArray& token, qint64 nTimeMs,
                        const QString& appKey);

// How a call ended: the verdict of its last answer, and that answer.
struct ST_DATAANSWER
{
    ST_DATAVERDICT verdict;
    QByteArray body;
    // Where the answer came from after redirects: the addresses it names
    // are named by it.
    QString strFinalAddress;
};

// Makes the calls of one job: each goes through the pacing loop the sites'
// pages go through (CallAtPace: one call to a host at a time, a gap after
// each), is signed with the token cookie of the shared cookie store, and is
// signed again once when the answer brought a new token. A host that says
// it gets too many calls (JudgeThrottling, the pages' rule too) is given its
// cool-down, the wait told through onWaiting in whole seconds, and the call
// made again;
// after an hour of cool-downs in a row the call ends throttled, its words
// the program's own ("网站持续限制访问，请稍后再试", for ShownFailureWords).
// A check the answer asks for slows the host's pace (CHostPacing::MetCheck).
// Nothing of the token or the cookies is ever written to a log or told.
class CDataClient
{
public:
    // pCancel: the program is ending; pStop: the job was stopped. Either
    // ends a wait and a call at once. An empty key is the web pages' own.
    CDataClient(const CStopSignal* pCancel, const CStopSignal* pStop,
                std::function<void(int)> onWaiting = {}, QString appKey = kWebAppKey);

    // Where a call meets a login or a check, passGate is asked to have the
    // user deal with it; when it returns true the call is made again (a few
    // times at most), else the answer is returned as it came. A check the
    // user has passed is met once: when the call meets a check again, that
    // answer is returned marked as not passed (bNotPassed).
    void SetGatePasser(std::function<bool(const ST_DATAVERDICT&)> passGate);

    ST_DATAANSWER Call(const ST_DATACALL& call);

private:
    const CStopSignal* m_pCancel;
    const CStopSignal* m_pStop;
    std::function<void(int)> m_onWaiting;
    std::function<bool(const ST_DATAVERDICT&)> m_passGate;
    QString m_strAppKey;
};
