// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/urlsource.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <curl/curl.h>

#include <QDateTime>
#include <QUrl>

#include "net/addressscope.h"
#include "net/bodycut.h"
#include "net/cookiestore.h"
#include "net/curlhandles.h"
#include "net/gunzip.h"
#include "net/headerblock.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "net/pacedcall.h"
#include "net/responsecache.h"
#include "net/systemerror.h"
#include "text/partfile.h"

namespace
{

using Clock = std::chrono::steady_clock;

const char kAgent[] = "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) "
                      "Chrome/38.0.2125.104 Safari/537.36";
constexpr long kMaxRedirects = 20;
constexpr long kReadBufferBytes = 102400;
// A body that goes to a file ends here even when no largest size is set: no
// product picture nears it, and a body without end would fill the disk.
constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;
// Over each read time-out a transfer brings at least this many bytes a
// second, so a server that sends a byte now and then cannot hold a fetch
// for hours; and a whole fetch takes at most this many time-outs.
constexpr qint64 kLowestBytesPerSecond = 1024;
constexpr std::int64_t kTimeOutsPerFetch = 10;
const QByteArray kContentLength = QByteArrayLiteral("Content-Length:");
const QString kOutsideLimits = QStringLiteral("the body is outside the size limits");
const QString kPrivateAddress = QStringLiteral("an address on this machine or a private network");

std::int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The address must name an http or https host; anything else fails the
// attempt before any network activity.
bool IsFetchableAddress(const QByteArray& address)
{
    CURLU* url = curl_url();
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> owned(url, &curl_url_cleanup);
    if (curl_url_set(url, CURLUPART_URL, address.constData(), 0) != CURLUE_OK)
        return false;
    char* scheme = nullptr;
    char* host = nullptr;
    const bool parsed = curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    const bool fetchable = parsed && host != nullptr && host[0] != '\0' &&
                           (qstrcmp(scheme, "http") == 0 || qstrcmp(scheme, "https") == 0);
    curl_free(scheme);
    curl_free(host);
    return fetchable;
}

// The decimal number after the first "Content-Length:" of the block.
std::optional<qint64> AnnouncedLength(const QByteArray& block)
{
    const qsizetype at = block.indexOf(kContentLength);
    if (at < 0)
        return std::nullopt;
    qsizetype i = at + kContentLength.size();
    while (i < block.size() && (block[i] == ' ' || block[i] == '\t'))
        ++i;
    qint64 value = 0;
    for (; i < block.size() && block[i] >= '0' && block[i] <= '9'; ++i)
    {
        value = value * 10 + (block[i] - '0');
        if (value > (qint64(1) << 52))
            break;
    }
    return value;
}

bool NeedsValidation(const ST_HTTPREQUEST& request)
{
    return request.nMinLength > 0 || !request.rejectMark.isEmpty();
}

// The largest body the request takes: its own largest size, and never more
// than a page or a file may be.
qint64 MaxBodyBytes(const ST_HTTPREQUEST& request)
{
    const qint64 fileCeiling = request.nMostFileBytes > 0 ? request.nMostFileBytes : kMaxFileBytes;
    const qint64 ceiling = request.strFilePath.isEmpty() ? kMaxPageBytes : fileCeiling;
    if (request.nMaxSizeKB == 0)
        return ceiling;
    return std::min(qint64(request.nMaxSizeKB) * 1024, ceiling);
}

bool WithinLimits(qint64 size, const ST_HTTPREQUEST& request)
{
    return size >= qint64(request.nMinSizeKB) * 1024 && size <= MaxBodyBytes(request);
}

} // namespace

std::int64_t WholeFetchLimitMs(const ST_HTTPREQUEST& request)
{
    const std::int64_t longest = std::max(request.nConnectTimeout, request.nReadTimeout);
    const std::int64_t whole = kTimeOutsPerFetch * longest;
    if (request.strFilePath.isEmpty() || request.nMostFileBytes <= kMaxFileBytes)
        return whole;
    // A file larger than a picture may take as long for each picture's
    // ceiling it holds: it needs no faster line than a picture does.
    return whole * ((request.nMostFileBytes + kMaxFileBytes - 1) / kMaxFileBytes);
}

// What one transfer's callbacks share with the attempt.
struct ST_TRANSFER
{
    ST_TRANSFER(CURL* c, const ST_HTTPREQUEST& r, QByteArray& b, CPartFile* f, bool keep,
                bool cache)
        : curl(c), request(r), body(b), file(f), bKeepBody(keep), bCacheable(cache)
    {
    }

    CURL* curl;
    const ST_HTTPREQUEST& request;
    QByteArray& body;
    CPartFile* file;
    // A body that goes to a file is kept in memory only where it is needed:
    // for the validation, or for the response cache while it fits there.
    bool bKeepBody;
    bool bCacheable;

    QByteArray headerBlock;  // of the latest answer (a redirect starts a new one)
    qint64 nReceived = 0;    // body bytes received
    bool bSetCookie = false; // some answer of the chain set a cookie
    bool bBodyStarted = false;
    bool bRejected = false;    // a limit or a write failed the attempt
    bool bWriteFailed = false; // the file refused the body
    bool bCutEndFound = false; // the end marker ended the transfer early
    bool bAnswerBegun = false;
    bool bDecoded = false;         // libcurl decodes the body's encoding for the file
    bool bTimedOut = false;        // a time-out of the request ended the transfer
    bool bRedirectRefused = false; // a redirect led into a private network
    bool bPrivateRefused = false;  // a named address led into a private network
    // The request was named by a page of a public host: no connection of it
    // may go into a private network.
    bool bGuardConnections = false;
    Clock::time_point start = Clock::now();
    Clock::time_point lastData = start;
    // The speed window: since when, and what had been received then.
    Clock::time_point windowStart = start;
    qint64 nWindowReceived = 0;

    qint64 BodySize() const { return file == nullptr ? body.size() : nReceived; }

    // A file's body too large for the cache is kept no longer than the
    // validation needs it.
    void StopKeepingForCache()
    {
        if (file == nullptr || !bCacheable)
            return;
        bCacheable = false;
        bKeepBody = NeedsValidation(request);
        if (!bKeepBody)
            body = QByteArray();
    }
    bool UsesCutMarkers() const { return !headerBlock.contains("gzip") && file == nullptr; }
};

namespace
{

bool StartsWithName(const QByteArray& line, const char* name)
{
    const auto length = static_cast<qsizetype>(qstrlen(name));
    return line.size() > length && qstrnicmp(line.constData(), name, length) == 0;
}

// A redirect from a public host into a private network is not followed.
bool RefusesRedirect(const ST_TRANSFER& transfer, const QByteArray& line)
{
    const int status = StatusCode(QString::fromLatin1(transfer.headerBlock));
    if (status < 300 || status > 399)
        return false;
    char* current = nullptr;
    curl_easy_getinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &current);
    const QString from =
        current != nullptr ? QString::fromUtf8(current) : transfer.request.strAddress;
    const QString target = RedirectTarget(from, line.mid(9).trimmed());
    return IsRefusedRedirect(transfer.request.strAddress, target);
}

size_t OnHeader(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<ST_TRANSFER*>(context);
    const QByteArray line(data, static_cast<qsizetype>(size * count));
    if (line.startsWith("HTTP/"))
        transfer.headerBlock.clear();
    if (StartsWithName(line, "location:") && RefusesRedirect(transfer, line))
    {
        transfer.bRedirectRefused = true;
        return 0;
    }
    // A body that goes to a file is stored decoded, so its block no longer
    // names the encoding it came in.
    if (transfer.file != nullptr && StartsWithName(line, "content-encoding:"))
        transfer.bDecoded = true;
    else
        transfer.headerBlock.append(line);
    if (StartsWithName(line, "set-cookie:"))
        transfer.bSetCookie = true;
    transfer.bAnswerBegun = true;
    transfer.lastData = Clock::now();
    if (!transfer.bBodyStarted)
    {
        transfer.windowStart = transfer.lastData;
        transfer.nWindowReceived = 0;
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<ST_TRANSFER*>(context);
    const ST_HTTPREQUEST& request = transfer.request;
    const auto bytes = static_cast<qsizetype>(size * count);
    transfer.lastData = Clock::now();
    if (!transfer.bBodyStarted)
    {
        transfer.bBodyStarted = true;
        // The announced length is judged before any body byte is kept.
        const std::optional<qint64> announced = AnnouncedLength(transfer.headerBlock);
        if (announced && !WithinLimits(*announced, request))
        {
            transfer.bRejected = true;
            return 0;
        }
        if (announced && *announced > kMaxCachedBodyBytes)
            transfer.StopKeepingForCache();
        if (announced && transfer.bKeepBody)
            transfer.body.reserve(*announced);
    }
    transfer.nReceived += bytes;
    if (transfer.bKeepBody)
        transfer.body.append(data, bytes);
    if (transfer.file != nullptr)
    {
        if (!transfer.file->Write(data, bytes))
        {
            transfer.bRejected = true;
            transfer.bWriteFailed = true;
            return 0;
        }
        if (transfer.nReceived > kMaxCachedBodyBytes)
            transfer.StopKeepingForCache();
    }
    if (transfer.UsesCutMarkers() &&
        ApplyCutMarkers(transfer.body, request.cutStart, request.cutEnd))
    {
        transfer.bCutEndFound = true;
        return 0;
    }
    if (transfer.BodySize() > MaxBodyBytes(request))
    {
        transfer.bRejected = true;
        return 0;
    }
    return size * count;
}

// True when the time-outs of the request end the transfer now. Until the
// answer begins, the connect time-out applies; after that, each read may
// stall for the read time-out, and every read time-out must bring the
// lowest speed.
bool TimedOut(ST_TRANSFER& transfer)
{
    const auto now = Clock::now();
    using std::chrono::milliseconds;
    const milliseconds readTimeout(transfer.request.nReadTimeout);
    if (!transfer.bAnswerBegun)
        return now - transfer.start > milliseconds(transfer.request.nConnectTimeout);
    if (now - transfer.lastData > readTimeout)
        return true;
    if (now - transfer.windowStart < readTimeout)
        return false;
    const qint64 lowest = kLowestBytesPerSecond * transfer.request.nReadTimeout / 1000;
    if (transfer.nReceived - transfer.nWindowReceived < lowest)
        return true;
    transfer.windowStart = now;
    transfer.nWindowReceived = transfer.nReceived;
    return false;
}

bool Cancelled(const ST_HTTPREQUEST& request)
{
    return (request.pCancel != nullptr && request.pCancel->IsRaised()) ||
           (request.pStop != nullptr && request.pStop->IsRaised());
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<ST_TRANSFER*>(context);
    if (Cancelled(transfer.request))
        return 1;
    if (!TimedOut(transfer))
        return 0;
    transfer.bTimedOut = true;
    return 1;
}

// Called for each connection of the transfer, its redirects' included,
// before the request goes out.
int OnConnected(void* context, char* primaryIp, char*, int, int)
{
    auto& transfer = *static_cast<ST_TRANSFER*>(context);
    char* current = nullptr;
    curl_easy_getinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &current);
    const QString address =
        current != nullptr ? QString::fromUtf8(current) : transfer.request.strAddress;
    if (!IsPrivateConnection(address, primaryIp))
        return CURL_PREREQFUNC_OK;
    transfer.bPrivateRefused = true;
    return CURL_PREREQFUNC_ABORT;
}

// The pause after a failed attempt; a cancelled fetch does not wait it out,
// and a stopped one does not begin it.
void PauseAfterFailure(const ST_HTTPREQUEST& request)
{
    if (Cancelled(request))
        return;
    const std::chrono::seconds delay(request.byRetryDelay);
    if (request.pCancel != nullptr)
        request.pCancel->WaitFor(delay);
    else
        std::this_thread::sleep_for(delay);
}

// Everything the attempt asks of the transfer: address, agent, headers,
// redirects, time-outs, the callbacks and the verb with its data. address,
// verb and agent must outlive the transfer.
void ConfigureHandle(CURL* curl, const ST_HTTPREQUEST& request, const QByteArray& address,
                     const QByteArray& verb, const QByteArray& agent, curl_slist* headers,
                     ST_TRANSFER& transfer)
{
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.isEmpty() ? kAgent : agent.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.nConnectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(WholeFetchLimitMs(request)));
    // A body that goes to a file is decoded as it arrives, whatever encoding
    // the server chose; the request's own lines say what is asked for.
    if (!request.strFilePath.isEmpty())
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadBufferBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (transfer.bGuardConnections)
    {
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &OnConnected);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
    }
    if (const QByteArray caBundle = qgetenv("CURL_CA_BUNDLE"); !caBundle.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.constData());
    if (request.pPostData)
    {
        const QByteArray& post = *request.pPostData;
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(qstrlen(post.constData())));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post.constData());
    }
    if (verb != "GET" && !(verb == "POST" && request.pPostData))
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.constData());
}

} // namespace

bool CUrlSource::Fetch(const ST_HTTPREQUEST& request, int options)
{
    for (int attempt = 0; attempt < request.byAttempts && !Cancelled(request); ++attempt)
    {
        if (FetchOnce(request, options))
        {
            if (Validate(request, options))
                return true;
            Fail(FetchResult::Refused, QStringLiteral("the body failed the validation"));
        }
        // Another attempt would meet the same disk, redirect or address.
        if (m_outcome.eResult == FetchResult::LocalFile ||
            m_outcome.eResult == FetchResult::Redirect || m_outcome.eResult == FetchResult::Private)
            return false;
        PauseAfterFailure(request);
    }
    return false;
}

bool CUrlSource::Fail(FetchResult result, QString text)
{
    m_outcome.eResult = result;
    m_outcome.strText = std::move(text);
    return false;
}

bool CUrlSource::FailLocally(int systemError)
{
    m_outcome.nSystemError = systemError;
    return Fail(FetchResult::LocalFile, SystemErrorText(systemError));
}

bool CUrlSource::Validate(const ST_HTTPREQUEST& request, int options) const
{
    if (!NeedsValidation(request))
        return true;
    const QByteArray& copy = (options & FETCH_CACHEWRITE) ? InflatedBody() : m_body;
    return copy.size() > qint64(request.nMinLength) &&
           (request.rejectMark.isEmpty() || !copy.contains(request.rejectMark));
}

bool CUrlSource::FetchOnce(const ST_HTTPREQUEST& request, int options)
{
    if (!request.bPaced)
        return Attempt(request, options);
    const QString host = QUrl(request.strAddress).host();
    if (host.isEmpty())
        return Attempt(request, options);
    const std::shared_ptr<CHostPacing> pacing = SharedHostPacing();
    bool bDone = false;
    const auto attempt = [&]
    {
        bDone = Attempt(request, options);
        const long status = m_outcome.nStatus;
        return ST_PACEDANSWER{JudgeThrottling(status, m_strRawHeaders, NowMs()), status != 0};
    };
    switch (CallAtPace(*pacing, host, request.pCancel, request.pStop, request.onCoolDown, attempt))
    {
    case PacedEnd::Stopped:
        return Fail(FetchResult::Cancelled, QStringLiteral("stopped"));
    case PacedEnd::GivenUp:
        return Fail(FetchResult::Throttled, QStringLiteral("too many requests"));
    case PacedEnd::Answered:
        break;
    }
    return bDone;
}

bool CUrlSource::Attempt(const ST_HTTPREQUEST& request, int options)
{
    m_body.clear();
    m_inflated = {};
    m_nBodySize = 0;
    m_cutStart = request.cutStart;
    m_cutEnd = request.cutEnd;
    m_bGzip = false;
    m_outcome = {};

    const QByteArray address = request.strAddress.toUtf8();
    if (!IsFetchableAddress(address))
        return Fail(FetchResult::BadAddress);
    if (IsRefusedNamedAddress(request.strNamedBy, request.strAddress))
        return Fail(FetchResult::Private, kPrivateAddress);
    EnsureCurlReady();

    const std::shared_ptr<CResponseCache> cache = SharedResponseCache();
    std::optional<ST_CACHEDANSWER> cached;
    if (cache && (options & FETCH_NORELOAD))
        cached = cache->Lookup(request.strAddress);
    m_outcome.strFinalAddress = request.strAddress;
    if (cached && CResponseCache::IsFresh(*cached, NowMs()))
        return AcceptCachedAnswer(request, *cached);

    const std::shared_ptr<CCookieStore> cookies = SharedCookieStore();
    if (!m_easy || m_easy->get() == nullptr)
        m_easy = std::make_unique<EasyHandle>();
    CURL* curl = m_easy->get();
    if (curl == nullptr)
        return Fail(FetchResult::Network, QStringLiteral("no transfer handle"));

    HeaderList headers;
    for (QStringView line : QStringView(request.strHeaders).tokenize(u"\r\n", Qt::SkipEmptyParts))
        headers.Append(line.toUtf8().constData());
    // The decoding of a file's body asks the server for nothing it did not
    // ask for before.
    if (!request.strFilePath.isEmpty() &&
        HeaderValue(request.strHeaders, u"Accept-Encoding").isEmpty())
        headers.Append("Accept-Encoding:");
    if (cached)
    {
        for (const QByteArray& line : CResponseCache::ValidatorLines(*cached))
            headers.Append(line.constData());
    }

    std::optional<CPartFile> file;
    if (!request.strFilePath.isEmpty())
    {
        file.emplace(request.strFilePath);
        if (!file->IsOpen())
            return FailLocally(file->Error());
    }
    const bool cacheWrite = cache && (options & FETCH_CACHEWRITE);
    ST_TRANSFER transfer(curl, request, m_body, file ? &*file : nullptr,
                         !file || cacheWrite || NeedsValidation(request), cacheWrite);
    transfer.bGuardConnections = IsNamedByPublicPage(request.strNamedBy);

    const QByteArray verb = request.strVerb.toUtf8();
    const QByteArray agent = FetchAgent();
    ConfigureHandle(curl, request, address, verb, agent, headers.get(), transfer);
    if (cookies)
        cookies->Attach(curl);

    const CURLcode result = curl_easy_perform(curl);
    if (cookies && transfer.bSetCookie)
        cookies->Save();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (char* effective = nullptr;
        curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr)
        m_outcome.strFinalAddress = QString::fromUtf8(effective);
    // The handle keeps the connections the server left open, and nothing of
    // this attempt: its options point at objects that end here, and the
    // cookie store may be replaced before the next fetch.
    if (cookies)
        cookies->Detach(curl);
    curl_easy_reset(curl);
    return FinishAttempt(request, transfer, result, status, file ? &*file : nullptr, cache, cached);
}

void CUrlSource::TakeAnswer(CUrlSource& other)
{
    m_strRawHeaders = std::move(other.m_strRawHeaders);
    m_body = std::move(other.m_body);
    m_cutStart = std::move(other.m_cutStart);
    m_cutEnd = std::move(other.m_cutEnd);
    m_bGzip = other.m_bGzip;
    m_nBodySize = other.m_nBodySize;
    m_outcome = std::move(other.m_outcome);
    m_inflated = std::move(other.m_inflated);
    other.m_strRawHeaders.clear();
    other.m_body.clear();
    other.m_inflated = {};
    other.m_nBodySize = 0;
}

namespace
{

// A body that ended before the length its header announced is a broken
// transfer, whatever the server did to end it (a chunked body beside a
// length, say). A body decoded on the way, or cut short by the request's end
// marker, has no such length to meet.
bool IsShorterThanAnnounced(const ST_TRANSFER& transfer, long status)
{
    if (transfer.bDecoded || transfer.bCutEndFound || status < 200 || status > 299 ||
        status == 204 || transfer.request.strVerb.compare(u"HEAD", Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<qint64> announced = AnnouncedLength(transfer.headerBlock);
    return announced && transfer.nReceived < *announced;
}

} // namespace

bool CUrlSource::FinishAttempt(const ST_HTTPREQUEST& request, const ST_TRANSFER& transfer,
                               CURLcode result, long status, CPartFile* file,
                               const std::shared_ptr<CResponseCache>& cache,
                               std::optional<ST_CACHEDANSWER>& cached)
{
    m_nBodySize = transfer.BodySize();
    if (!transfer.headerBlock.isEmpty())
    {
        m_strRawHeaders = QString::fromLatin1(transfer.headerBlock);
        m_bGzip = transfer.headerBlock.contains("gzip");
    }
    m_outcome.nStatus = status;
    if (transfer.bWriteFailed)
        return FailLocally(file->Error());
    // An error answer for a picture is told as such, whatever its length.
    if (transfer.bRejected && file && (status < 200 || status > 299) && status != 304)
    {
        m_body.clear();
        m_nBodySize = 0;
        return Fail(FetchResult::HttpStatus, QStringLiteral("HTTP %1").arg(status));
    }
    if (transfer.bRejected)
        return Fail(FetchResult::Refused, kOutsideLimits);
    if (transfer.bRedirectRefused)
        return Fail(FetchResult::Redirect, QStringLiteral("a redirect into a private network"));
    if (transfer.bPrivateRefused)
        return Fail(FetchResult::Private, kPrivateAddress);
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.bCutEndFound))
    {
        if (Cancelled(request))
            return Fail(FetchResult::Cancelled);
        const CURLcode failure = transfer.bTimedOut ? CURLE_OPERATION_TIMEDOUT : result;
        m_outcome.nCurlError = failure;
        return Fail(FetchResult::Network, QString::fromUtf8(curl_easy_strerror(failure)));
    }

    if (status == 304 && cached)
    {
        cached->nStoredAtMs = NowMs();
        cache->Store(request.strAddress, *cached);
        return AcceptCachedAnswer(request, *cached);
    }
    // A picture is never an error answer: the body of a status other than
    // 2xx stays unstored and counts as nothing received.
    if (file && (status < 200 || status > 299))
    {
        m_body.clear();
        m_nBodySize = 0;
        return Fail(FetchResult::HttpStatus, QStringLiteral("HTTP %1").arg(status));
    }
    if (!WithinLimits(m_nBodySize, request))
        return Fail(FetchResult::Refused, kOutsideLimits);
    if (IsShorterThanAnnounced(transfer, status))
        return Fail(FetchResult::Network, QStringLiteral("the body is shorter than its length"));
    if (file && !file->Commit())
        return FailLocally(file->Error());
    if (transfer.bCacheable)
        cache->Store(request.strAddress, {m_strRawHeaders, m_body, NowMs()});
    return true;
}

bool CUrlSource::AcceptCachedAnswer(const ST_HTTPREQUEST& request, const ST_CACHEDANSWER& answer)
{
    m_strRawHeaders = answer.strRawHeaders;
    m_bGzip = answer.strRawHeaders.contains(u"gzip");
    m_body = answer.body;
    m_nBodySize = m_body.size();
    const std::optional<qint64> announced = AnnouncedLength(answer.strRawHeaders.toLatin1());
    if (announced && !WithinLimits(*announced, request))
        return Fail(FetchResult::Refused, kOutsideLimits);
    if (!m_bGzip && request.strFilePath.isEmpty())
    {
        ApplyCutMarkers(m_body, request.cutStart, request.cutEnd);
        m_nBodySize = m_body.size();
    }
    if (!WithinLimits(m_nBodySize, request))
        return Fail(FetchResult::Refused, kOutsideLimits);
    if (request.strFilePath.isEmpty())
        return true;
    CPartFile file(request.strFilePath);
    if (!file.IsOpen() || !file.Write(m_body.constData(), m_body.size()) || !file.Commit())
        return FailLocally(file.Error());
    return true;
}
