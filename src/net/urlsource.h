// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

#include "net/curlhandles.h"
#include "net/httprequest.h"

class CPartFile;
class CResponseCache;
struct ST_CACHEDANSWER;
struct ST_TRANSFER;

// How the last attempt of a fetch ended.
enum class FetchResult
{
    Done,
    BadAddress, // not an http or https address with a host
    Network,    // no answer, or the transfer broke off
    HttpStatus, // a picture's answer was not a success
    Refused,    // the body was outside the size limits or failed the validation
    Redirect,   // a redirect led from a public host into a private network
    Private,    // a page of a public host named an address on this machine or a private network
    LocalFile,  // the body could not be stored on this machine
    Cancelled,  // the program is ending
    Throttled,  // the host kept saying it gets too many requests, cool-down after cool-down
};

struct ST_FETCHOUTCOME
{
    FetchResult eResult = FetchResult::Done;
    long nStatus = 0;     // HTTP status of the last answer; 0 when none came
    int nSystemError = 0; // the system's error number of a local file failure
    int nCurlError = 0;   // libcurl's code of a transfer that failed (CURLcode)
    QString strText;      // libcurl's or the system's words for a failure
    // The address the last answer came from, after redirects.
    QString strFinalAddress;
};

// The longest one attempt of the request may take, from its start to the
// end of its body: ten of its longest time-outs, and for a file allowed
// beyond a picture's ceiling as many times that as the ceiling is larger.
std::int64_t WholeFetchLimitMs(const ST_HTTPREQUEST& request);

// The HTTP client. A job owns one client and one request record and reuses
// them for every fetch. The client keeps its transfer handle from one fetch
// to the next, and with it the connections a server left open, so a client
// that fetches again from the same host does not connect again. Besides
// that, only the process-wide cookie store (with the TLS sessions and host
// names it shares) and the response cache are shared with other clients. A
// client is used by one thread at a time.
class CUrlSource
{
public:
    // Up to byAttempts attempts, each followed by a pause when it failed; true
    // when one succeeded. The members then describe the last attempt.
    bool Fetch(const ST_HTTPREQUEST& request, int options);

    // One attempt; for a paced request, one attempt in the host's turn, made
    // again after each cool-down the host asked for.
    bool FetchOnce(const ST_HTTPREQUEST& request, int options);

    // Bytes of the last attempt's body (0 when nothing came). A body that went
    // to a file is not always kept in m_body as well.
    qint64 GetBodySize() const { return m_nBodySize; }

    // The body as text: inflated, converted by the header's charset or the
    // options, entities decoded.
    QString GetBodyText(int options) const;
    // The body inflated when it is compressed, else as received. A body is
    // inflated once, however often it is read.
    const QByteArray& InflatedBody() const;

    // How the last attempt ended.
    const ST_FETCHOUTCOME& Outcome() const { return m_outcome; }

    // Takes over the last answer of another client (header block, body, cut
    // markers and outcome), as if this client had fetched it; each client
    // keeps its own connections.
    void TakeAnswer(CUrlSource& other);

    // Raw header block of the last answer: status line and header lines, CR LF
    // separated. An attempt that received none leaves the previous block.
    QString m_strRawHeaders;
    QByteArray m_body;     // body bytes as received (compressed when the server compressed them)
    QByteArray m_cutStart; // the request's cut markers, taken at each attempt
    QByteArray m_cutEnd;
    bool m_bGzip = false;   // "gzip" occurs in the header block
    qint64 m_nBodySize = 0; // bytes of the last body, kept or written to the file

private:
    // One attempt, at once.
    bool Attempt(const ST_HTTPREQUEST& request, int options);
    bool Fail(FetchResult result, QString text = {});
    bool FailLocally(int systemError);
    // What the answer of a finished transfer makes of the attempt: its
    // status, limits, file and cache entry.
    bool FinishAttempt(const ST_HTTPREQUEST& request, const ST_TRANSFER& transfer, CURLcode result,
                       long status, CPartFile* file, const std::shared_ptr<CResponseCache>& cache,
                       std::optional<ST_CACHEDANSWER>& cached);
    bool Validate(const ST_HTTPREQUEST& request, int options) const;
    // Takes an answer of the response cache as the attempt's answer.
    bool AcceptCachedAnswer(const ST_HTTPREQUEST& request, const ST_CACHEDANSWER& answer);

    // The last body inflated, and the body it came from: shared with m_body
    // while that holds the same bytes, so a body that changed is inflated
    // anew.
    struct ST_INFLATED
    {
        QByteArray from;
        QByteArray bytes;
    };

    ST_FETCHOUTCOME m_outcome;
    mutable ST_INFLATED m_inflated;
    // Made at the first fetch, reset for each attempt.
    std::unique_ptr<EasyHandle> m_easy;
};
