// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include <QByteArray>
#include <QString>

// An HTTP server inside the test process, on 127.0.0.1 with a port the system
// picks. Routes are keyed by an absolute address ("http://shop1.taobao.com/
// search.htm?page=2") or by a path with or without its query ("/item.htm");
// requests reach it directly or through it as a proxy (absolute-form
// targets), so tests can use the addresses a user pastes. Answers are sent
// byte for byte as the route gives them (no compression of its own).
class TestHttpServer
{
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestHttpServer();
    // A server that answers up to `threads` connections at once. The server
    // library serves each connection on one thread of its pool for as long as
    // the connection is kept alive, so clients that hold many connections
    // open need more threads than the 40 of a plain server.
    explicit TestHttpServer(int threads);
    // An https server with this certificate and key (PEM files).
    TestHttpServer(const QString& certificate, const QString& key);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path ("https://" for an https server).
    QString Url(const std::string& path) const;

    void Route(const std::string& key, Handler handler);

    // Requests answered by the route of that key; all requests for an empty key.
    int Requests(const std::string& key = {}) const;
    // The last request the route of that key answered.
    httplib::Request LastRequest(const std::string& key) const;

    // Answers.
    static Handler Body(std::string body, std::string contentType = "text/html",
                        httplib::Headers headers = {}, int status = 200);
    // Announces announcedLength but sends only the first sentBytes, then closes.
    static Handler Truncated(std::string body, size_t announcedLength, size_t sentBytes);
    // Sends the body in chunks (no Content-Length).
    static Handler Chunked(std::string body, std::string contentType = "text/html");
    // Sends the first sentBytes, then waits stallMs before the rest.
    static Handler Stalling(std::string body, size_t sentBytes, std::chrono::milliseconds stall);
    static Handler Redirect(std::string location, int status = 302);

private:
    struct Entry
    {
        Handler handler;
        int count = 0;
        httplib::Request last;
    };

    void Start(int threads);
    void Dispatch(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<httplib::Server> m_server;
    QString m_scheme;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_routes;
    int m_total = 0;
};

// Reads a real shop page (tests/fixtures/real).
QByteArray ReadRealPage(const QString& name);

// gzip and zlib forms of a body.
QByteArray GzipBytes(const QByteArray& plain);
QByteArray ZlibBytes(const QByteArray& plain);

inline std::string Std(const QByteArray& bytes)
{
    return bytes.toStdString();
}
