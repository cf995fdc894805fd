// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#include <zlib.h>

#include <QFile>

namespace
{

// Threads of a plain server: connections it serves at once.
constexpr int kDefaultThreads = 40;

// Waits in short steps, so a stopping server is not held up for long.
void Pause(std::chrono::milliseconds duration)
{
    // The steady clock does not jump when the system time is set. The wait may run over by about
    // one step: 25 ms takes three sleeps of 10.
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Compresses the whole input in one call. windowBits picks the wrapper as well as the window: 15
// gives a zlib header, 15 + 16 a gzip one.
QByteArray Deflate(const QByteArray& plain, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this stream, so the single Z_FINISH call below has room
    // to finish and needs no loop.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(plain.size()))) +
                       32,
                   Qt::Uninitialized);
    // zlib declares its input pointer without const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case and left uninitialized; cutting it to total_out
    // drops the tail that was not written.
    out.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Throws for a file that cannot be opened, so a test stops there instead of going on with an empty
// page.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture: " + path.toStdString());
    return file.readAll();
}

} // namespace

TestHttpServer::TestHttpServer() : TestHttpServer(kDefaultThreads) {}

TestHttpServer::TestHttpServer(int threads)
    : m_server(std::make_unique<httplib::Server>()), m_scheme(QStringLiteral("http"))
{
    Start(threads);
}

TestHttpServer::TestHttpServer(const QString& certificate, const QString& key)
    : m_server(std::make_unique<httplib::SSLServer>(certificate.toLocal8Bit().constData(),
                                                    key.toLocal8Bit().constData())),
      m_scheme(QStringLiteral("https"))
{
    // A certificate or key that cannot be loaded shows only here, not as an exception from the
    // library, so it is checked before Start() binds a port.
    if (!m_server->is_valid())
        throw std::runtime_error("test server: bad certificate");
    Start(kDefaultThreads);
}

namespace
{

// The server library listens with a queue of 5 pending connections, so a
// burst of 15 clients connecting at once loses some of their first packets
// and they come again only after a second. A real server queues more: the
// listening socket of the port gets a longer queue (listening again on a
// listening socket only changes its queue).
void WidenListenQueue(int port)
{
    // The links of sockets point to names such as "socket:[123]" that are no files; Qt lists such
    // broken links only with QDir::System.
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
    {
        bool ok = false;
        const int fd = entry.fileName().toInt(&ok);
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        // Passes over names that are no number, descriptors that are no IPv4 socket and other
        // ports. Accepted connections share the local port of the listening socket, so
        // SO_ACCEPTCONN tells them apart.
        if (!ok || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port ||
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) != 0 || !listening)
            continue;
        ::listen(fd, 1024);
    }
}

} // namespace

// Sets the server up, binds the port, then starts the accept loop on its own thread. The settings
// come first because the loop works with them; when it returns, the port is known and clients can
// connect.
void TestHttpServer::Start(int threads)
{
    // The server calls this when it begins to listen and owns the pool it gets.
    m_server->new_task_queue = [threads]
    { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Requests allowed on one kept-alive connection before the server closes it; a low limit would
    // make clients reconnect in the middle of a test.
    m_server->set_keep_alive_max_count(1000);
    // As web servers do: without it, the last piece of an answer on a
    // kept-alive connection waits for the client's delayed acknowledgement.
    m_server->set_tcp_nodelay(true);
    m_server->set_read_timeout(std::chrono::seconds(30));
    m_server->set_write_timeout(std::chrono::seconds(30));
    // The library sees one pattern for all paths and Dispatch() picks the route, so routes can be
    // added while the server runs, and keys can hold a host or a query.
    const Handler dispatch = [this](const httplib::Request& request, httplib::Response& response)
    { Dispatch(request, response); };
    m_server->Get(".*", dispatch);
    m_server->Post(".*", dispatch);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    // Thrown before the thread exists: destroying a std::thread that is still joinable would end
    // the process.
    if (m_port <= 0)
        throw std::runtime_error("test server: no port");
    WidenListenQueue(m_port);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the accept loop runs would leave the loop waiting forever.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The accept loop ends only after stop(), so the join has to follow it. It also has to come before
// the members go, since Dispatch() uses the routes and the mutex from the server's threads.
TestHttpServer::~TestHttpServer()
{
    m_server->stop();
    m_thread.join();
}

// The path is appended after the arg() calls, so a "%20" or "%1" in it is not taken for a
// placeholder. It should begin with "/".
QString TestHttpServer::Url(const std::string& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port) +
           QString::fromStdString(path);
}

// Giving a key again replaces only its handler; the count and the last request stay. Safe to call
// while requests come in, as the lock is the one Dispatch() takes.
void TestHttpServer::Route(const std::string& key, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_routes[key].handler = std::move(handler);
}

// A key without a route counts 0. The total for an empty key also includes requests that matched
// no route and got a 404.
int TestHttpServer::Requests(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    if (key.empty())
        return m_total;
    const auto found = m_routes.find(key);
    return found == m_routes.end() ? 0 : found->second.count;
}

// Returns a copy made under the lock, as another request may overwrite the stored one at once.
// Without a route for the key it is a default-constructed request.
httplib::Request TestHttpServer::LastRequest(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_routes.find(key);
    return found == m_routes.end() ? httplib::Request() : found->second.last;
}

void TestHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response)
{
    // The absolute address: as the proxy form names it, or from the Host line.
    std::string absolute = request.target;
    if (absolute.rfind("http://", 0) != 0 && absolute.rfind("https://", 0) != 0)
        absolute =
            m_scheme.toStdString() + "://" + request.get_header_value("Host") + request.target;
    // The search starts behind the "//" of the scheme, so it finds the slash that ends the host.
    // An address without one stands for "/".
    const size_t pathStart = absolute.find('/', absolute.find("//") + 2);
    const std::string pathAndQuery =
        pathStart == std::string::npos ? "/" : absolute.substr(pathStart);
    const std::string path = pathAndQuery.substr(0, pathAndQuery.find('?'));

    // Copied under the lock but called after it is released: a stalling handler would otherwise
    // block all other requests, and Route() may replace the stored one meanwhile.
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        ++m_total;
        const std::string absoluteWithoutQuery = absolute.substr(0, absolute.find('?'));
        for (const std::string& key : {absolute, absoluteWithoutQuery, pathAndQuery, path})
        {
            const auto found = m_routes.find(key);
            if (found == m_routes.end())
                continue;
            // Counted before the handler runs, so a test can see a request whose answer is still
            // on its way.
            ++found->second.count;
            found->second.last = request;
            handler = found->second.handler;
            break;
        }
    }
    if (!handler)
    {
        Body("<html><body>404 Not Found</body></html>", "text/html", {}, 404)(request, response);
        return;
    }
    handler(request, response);
}

// The handler owns its strings and does not change them, so it can answer many requests, also at
// the same time. The content provider holds its own copy of the body because the library calls it
// after the handler has returned.
TestHttpServer::Handler TestHttpServer::Body(std::string body, std::string contentType,
                                             httplib::Headers headers, int status)
{
    return
        [body = std::move(body), contentType = std::move(contentType), headers = std::move(headers),
         status](const httplib::Request&, httplib::Response& response)
    {
        response.status = status;
        // Headers is a multimap, so a name given twice is sent twice, as with two Set-Cookie
        // lines.
        for (const auto& [name, value] : headers)
            response.set_header(name, value);
        // An empty body goes out with status and headers alone; the content type is not set then.
        if (body.empty())
            return;
        // A content provider sends the bytes as they are, never compressed.
        response.set_content_provider(body.size(), contentType,
                                      [body](size_t offset, size_t length, httplib::DataSink& sink)
                                      { return sink.write(body.data() + offset, length); });
    };
}

TestHttpServer::Handler TestHttpServer::Truncated(std::string body, size_t announcedLength,
                                                  size_t sentBytes)
{
    return [body = std::move(body), announcedLength, sentBytes](const httplib::Request&,
                                                                httplib::Response& response)
    {
        response.set_content_provider(
            announcedLength, "application/octet-stream",
            [body, sentBytes](size_t offset, size_t, httplib::DataSink& sink)
            {
                // Returning false makes the library drop the connection. With 100 bytes announced
                // and 40 to send, the first call writes 40, the second comes with offset 40 and
                // ends here, and the client is 60 short.
                if (offset >= sentBytes)
                    return false;
                const size_t count = std::min(sentBytes, body.size()) - offset;
                return sink.write(body.data() + offset, count);
            });
    };
}

TestHttpServer::Handler TestHttpServer::Chunked(std::string body, std::string contentType)
{
    return [body = std::move(body), contentType = std::move(contentType)](
               const httplib::Request&, httplib::Response& response)
    {
        response.set_chunked_content_provider(contentType,
                                              [body](size_t offset, httplib::DataSink& sink)
                                              {
                                                  // done() sends the closing chunk. A body of 2500
                                                  // bytes goes out as 1000, 1000 and 500, and the
                                                  // fourth call ends it; an empty body ends at the
                                                  // first.
                                                  if (offset >= body.size())
                                                  {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const size_t count =
                                                      std::min<size_t>(1000, body.size() - offset);
                                                  return sink.write(body.data() + offset, count);
                                              });
    };
}

TestHttpServer::Handler TestHttpServer::Stalling(std::string body, size_t sentBytes,
                                                 std::chrono::milliseconds stall)
{
    return [body = std::move(body), sentBytes, stall](const httplib::Request&,
                                                      httplib::Response& response)
    {
        response.set_content_provider(
            body.size(), "application/octet-stream",
            [body, sentBytes, stall](size_t offset, size_t, httplib::DataSink& sink)
            {
                // The first piece goes out in one write, so the next call comes with offset equal
                // to sentBytes and takes the waiting branch. With sentBytes 0 the wait comes
                // before any byte of the body, though the headers are already sent.
                if (offset < sentBytes)
                    return sink.write(body.data(), sentBytes);
                Pause(stall);
                return sink.write(body.data() + offset, body.size() - offset);
            });
    };
}

// The location is sent as given, so a test can also use a relative one. There is no body.
TestHttpServer::Handler TestHttpServer::Redirect(std::string location, int status)
{
    return [location = std::move(location), status](const httplib::Request&,
                                                    httplib::Response& response)
    {
        response.status = status;
        response.set_header("Location", location);
    };
}

QByteArray ReadRealPage(const QString& name)
{
    // The macro has to be a string literal, as it is joined with "/" at compile time.
    return ReadFile(QStringLiteral(KESTROW_REAL_FIXTURES "/") + name);
}

QByteArray GzipBytes(const QByteArray& plain)
{
    return Deflate(plain, 15 + 16);
}

QByteArray ZlibBytes(const QByteArray& plain)
{
    return Deflate(plain, 15);
}
