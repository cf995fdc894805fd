// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "net/stopsignal.h"

// Fetch options of CUrlSource::Fetch.
enum : int
{
    FETCH_CACHEWRITE = 0x01, // the answer may be stored in the response cache
    FETCH_NORELOAD = 0x02,   // the answer may come from the response cache
};

// Text options of CUrlSource::GetBodyText.
enum : int
{
    TEXT_GUNZIP = 0x01,   // inflate a gzip body before decoding
    TEXT_UTF8 = 0x02,     // read the body as UTF-8
    TEXT_EUCKR = 0x04,    // read the body as EUC-KR
    TEXT_BIG5 = 0x08,     // read the body as Big5
    TEXT_AUTOUTF8 = 0x10, // read the body as UTF-8 when it is UTF-8
    TEXT_KEEPNUL = 0x20,  // NUL bytes in a GBK body do not end the text
};

// One fetch's description; a job keeps one and changes the address for each
// fetch.
struct ST_HTTPREQUEST
{
    ST_HTTPREQUEST(QString address, QString filePath, std::uint32_t timeoutMs)
        : strAddress(std::move(address)), strFilePath(std::move(filePath)), nReadTimeout(timeoutMs),
          nConnectTimeout(timeoutMs)
    {
    }

    QString strAddress; // scheme://host[:port]/path[?query]
    // Where the page or answer that named strAddress came from; empty when
    // the user gave the address. A page of a public host cannot make the
    // fetch reach this machine or the local network.
    QString strNamedBy;
    QString strVerb = QStringLiteral("GET");
    QString strHeaders;                  // extra header lines, separated by CR LF
    QByteArray cutStart;                 // the body keeps what follows this marker
    QByteArray cutEnd;                   // the body ends before this marker
    QByteArray rejectMark;               // a body holding this fails the validation
    QString strFilePath;                 // absolute path that receives the body; empty: memory only
    std::optional<QByteArray> pPostData; // body sent after the headers
    std::uint32_t nReadTimeout;          // ms a read may stall
    std::uint32_t nConnectTimeout;       // ms for connecting and for the answer to begin
    std::uint32_t nMinSizeKB = 0;        // smallest accepted body, KB
    std::uint32_t nMaxSizeKB = 0;        // largest accepted body, KB; 0: no limit
    // The most a body that goes to a file may ever be; 0: the client's own
    // ceiling for a picture.
    qint64 nMostFileBytes = 0;
    std::uint32_t nMinLength = 0;        // validation: the body must be longer than this
    std::uint8_t byAttempts = 1;
    std::uint8_t byRetryDelay = 1; // seconds after a failed attempt
    // When set and true, the fetch gives up at once (the program is ending).
    const CStopSignal* pCancel = nullptr;
    // The same for the job that made the fetch: when set and true, the job
    // was stopped and no longer wants the answer.
    const CStopSignal* pStop = nullptr;
    // A page of a site: the fetch waits for its host's turn in the pace the
    // sites' hosts are called at, and an answer that says the host gets too
    // many requests (420, 429, or 503 with a Retry-After) cools the host
    // down; the page is asked for again once the cool-down is over.
    // onCoolDown is told the whole seconds left of such a wait, about once a
    // second.
    bool bPaced = false;
    std::function<void(int)> onCoolDown;
};
