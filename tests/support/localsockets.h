// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>
#include <stdexcept>
#include <thread>
#include <utility>

#include <QString>

// A socket descriptor that closes itself.
class SocketHandle
{
public:
    explicit SocketHandle(int fd = -1) : m_fd(fd) {}
    ~SocketHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketHandle(SocketHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    SocketHandle& operator=(SocketHandle&&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// A TCP socket bound to 127.0.0.1 at a port the system picks.
inline SocketHandle BoundLoopbackSocket(int& port)
{
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket.get() < 0 ||
        ::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    port = ntohs(address.sin_port);
    return socket;
}

// An address on 127.0.0.1 where nothing listens: connecting is refused.
inline QString RefusedAddress(const QString& path)
{
    int port = 0;
    BoundLoopbackSocket(port);
    return QStringLiteral("http://127.0.0.1:%1").arg(port) + path;
}

// Takes one connection and never answers on it.
class SilentListener
{
public:
    SilentListener() : m_listener(BoundLoopbackSocket(m_port))
    {
        if (::listen(m_listener.get(), 4) != 0)
            throw std::runtime_error("cannot listen");
        m_thread = std::thread(
            [this]
            {
                const int connection = ::accept(m_listener.get(), nullptr, nullptr);
                m_connection.reset(connection);
                if (connection >= 0)
                    m_connected.set_value();
            });
    }
    ~SilentListener()
    {
        // Ends an accept that is still waiting.
        ::shutdown(m_listener.get(), SHUT_RDWR);
        m_thread.join();
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
    }
    // Ready once a client has connected.
    std::future<void> Connected() { return m_connected.get_future(); }

private:
    int m_port = 0;
    SocketHandle m_listener;
    SocketHandle m_connection;
    std::promise<void> m_connected;
    std::thread m_thread;
};

// Answers every connection with the same bytes, sent as they stand once the
// request's header block has come, and closes it: for answers that no
// well-behaved server library would send.
class RawAnswerServer
{
public:
    explicit RawAnswerServer(std::string answer)
        : m_answer(std::move(answer)), m_listener(BoundLoopbackSocket(m_port))
    {
        if (::listen(m_listener.get(), 8) != 0)
            throw std::runtime_error("cannot listen");
        m_thread = std::thread(
            [this]
            {
                for (;;)
                {
                    SocketHandle connection(::accept(m_listener.get(), nullptr, nullptr));
                    if (connection.get() < 0)
                        return;
                    std::string request;
                    char buffer[4096];
                    while (request.find("\r\n\r\n") == std::string::npos)
                    {
                        const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, 0);
                        if (got <= 0)
                            break;
                        request.append(buffer, static_cast<size_t>(got));
                    }
                    ::send(connection.get(), m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
                }
            });
    }
    ~RawAnswerServer()
    {
        ::shutdown(m_listener.get(), SHUT_RDWR);
        m_thread.join();
    }
    RawAnswerServer(const RawAnswerServer&) = delete;
    RawAnswerServer& operator=(const RawAnswerServer&) = delete;

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
    }

private:
    std::string m_answer;
    int m_port = 0;
    SocketHandle m_listener;
    std::thread m_thread;
};
