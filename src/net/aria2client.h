// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// How an aria2 call ended.
enum class Aria2Failure
{
    None,         // the daemon answered with a result
    Unreachable,  // no answer: no daemon at the address, or the connection failed
    Unauthorized, // the daemon refused the secret
    Refused,      // the daemon answered with another error
    Foreign,      // an answer that is not aria2's, or makes no sense for the call
    TooLarge,     // an answer larger than any of aria2's
};

struct ST_ARIA2REPLY
{
    Aria2Failure eFailure = Aria2Failure::None;
    // The daemon's own error message, or what kept the call from it.
    QString strText;
    // libcurl's code of a call that got no answer (CURLcode); 0 else.
    int nCurlError = 0;
    QJsonValue result;
};

// Where a picture handed to the daemon goes and how it is fetched.
struct ST_ARIA2FILE
{
    QString strAddress;
    QString strDir;         // the folder, as the daemon sees it
    QString strOut;         // the file's name within it
    QStringList arrHeaders; // "Name: value" lines sent with the request
};

// A download as the daemon reports it.
struct ST_ARIA2STATUS
{
    QString strGid;
    // "active", "waiting", "paused", "complete", "error" or "removed";
    // empty when the daemon no longer knows the download.
    QString strStatus;
    QString strErrorMessage;  // for "error"
    qint64 nTotalLength = -1; // the file's length in bytes; -1 while unknown
};

// A client of an aria2 daemon's JSON-RPC interface over HTTP
// ("http://host:6800/jsonrpc"). The secret goes with every call as the
// daemon asks ("token:..."), and nowhere else: no reply or text of the
// client holds it. Calls go straight to the daemon, never through the
// proxy of the shops' pages.
class CAria2Client
{
public:
    CAria2Client(QString address, QString secret);

    // Any method with its parameters after the secret.
    ST_ARIA2REPLY Call(const QString& method, const QJsonArray& params) const;

    // Whether the daemon answers and takes the secret (aria2.getVersion).
    ST_ARIA2REPLY Check() const;
    // Adds a picture; the result is its gid.
    ST_ARIA2REPLY AddUri(const ST_ARIA2FILE& file) const;
    // Adds the pictures in one call: added[i] is the daemon's reply for
    // files[i], its gid or why it refused that one. The reply fails as a
    // whole when the call got no answer that aria2 gives (added is empty).
    ST_ARIA2REPLY AddUris(const std::vector<ST_ARIA2FILE>& files,
                          std::vector<ST_ARIA2REPLY>& added) const;
    // The state of each download, in the order of the gids, in one call. An
    // answer that is no list of states, or names a state aria2 does not
    // have, is Foreign.
    ST_ARIA2REPLY TellStatuses(const QStringList& gids,
                               std::vector<ST_ARIA2STATUS>& statuses) const;
    // Takes a download that has not ended out of the daemon's queue.
    ST_ARIA2REPLY Remove(const QString& gid) const;
    // Takes the downloads out of the daemon's queue in one call; one that
    // has ended meanwhile stays as it is.
    ST_ARIA2REPLY RemoveAll(const QStringList& gids) const;

private:
    // The JSON-RPC form of one call, with the secret first among its
    // parameters.
    QJsonObject Request(const QString& method, const QJsonArray& params) const;
    ST_ARIA2REPLY Post(const QJsonObject& call) const;
    // The calls in one system.multicall; answers holds one answer per call,
    // a result in a list of one or the call's error. An answer that is no
    // such list is Foreign, and a secret the daemon refused Unauthorized.
    ST_ARIA2REPLY Multicall(const QJsonArray& calls, QJsonArray& answers) const;

    QString m_strAddress;
    QString m_strSecret;
};
