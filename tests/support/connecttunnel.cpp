// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/connecttunnel.h"

#include <fcntl.h>
#include <poll.h>

#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace
{

// A CONNECT's header block is a request line and a few header lines; more
// than this is not a client of ours.
constexpr size_t kMaxHeaderBytes = 8192;

constexpr std::string_view kEstablished = "HTTP/1.1 200 Connection established\r\n\r\n";
constexpr std::string_view kNotAllowed = "HTTP/1.1 405 Method Not Allowed\r\nAllow: CONNECT\r\n"
                                         "Content-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kBadGateway =
    "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

bool TryAgain()
{
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

void MakeNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Waits until fd is ready for events (or has failed: the next call on it
// tells); false when the tunnel is closing.
bool WaitFor(int fd, short events, int wake)
{
    std::array<pollfd, 2> fds{{{fd, events, 0}, {wake, POLLIN, 0}}};
    for (;;)
    {
        if (::poll(fds.data(), fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[1].revents != 0)
            return false;
        if (fds[0].revents != 0)
            return true;
    }
}

// Sends all of data on a non-blocking socket; false when the peer is gone or
// the tunnel is closing.
bool SendAll(int fd, std::string_view data, int wake)
{
    while (!data.empty())
    {
        const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0)
            data.remove_prefix(static_cast<size_t>(sent));
        else if (sent < 0 && TryAgain())
        {
            if (!WaitFor(fd, POLLOUT, wake))
                return false;
        }
        else
            return false;
    }
    return true;
}

enum class HeaderRead
{
    Complete,
    TooLong,
    Closed, // the client left, or the tunnel is closing
};

// Reads up to the blank line that ends the request's header block. Bytes the
// client sent after it belong to the tunnel and are kept in early.
HeaderRead ReadHeaderBlock(int fd, int wake, std::string& block, std::string& early)
{
    std::string received;
    std::array<char, 1024> chunk{};
    for (;;)
    {
        if (const size_t end = received.find("\r\n\r\n"); end != std::string::npos)
        {
            block = received.substr(0, end + 4);
            early = received.substr(end + 4);
            return HeaderRead::Complete;
        }
        if (received.size() > kMaxHeaderBytes)
            return HeaderRead::TooLong;
        if (!WaitFor(fd, POLLIN, wake))
            return HeaderRead::Closed;
        const ssize_t count = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (count > 0)
            received.append(chunk.data(), static_cast<size_t>(count));
        else if (count == 0 || !TryAgain())
            return HeaderRead::Closed;
    }
}

struct RequestLine
{
    std::string method;
    std::string target;
};

// "METHOD target HTTP/1.x", the first line of the block.
std::optional<RequestLine> ParseRequestLine(const std::string& block)
{
    const std::string line = block.substr(0, block.find("\r\n"));
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos ||
        line.compare(second + 1, 7, "HTTP/1.") != 0)
        return std::nullopt;
    RequestLine parsed{line.substr(0, first), line.substr(first + 1, second - first - 1)};
    if (parsed.method.empty() || parsed.target.empty())
        return std::nullopt;
    return parsed;
}

// A non-blocking connection to 127.0.0.1:port; an invalid handle when refused.
SocketHandle LoopbackConnection(int port)
{
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (socket.get() < 0 ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return SocketHandle();
    MakeNonBlocking(socket.get());
    return socket;
}

// Passes bytes both ways until either side closes or the tunnel is closing.
// Each chunk is sent whole before the next is read, so nothing read from one
// side is lost when the other closes after it.
void Relay(int client, int target, int wake)
{
    std::array<char, 16384> buffer{};
    std::array<pollfd, 3> fds{{{client, POLLIN, 0}, {target, POLLIN, 0}, {wake, POLLIN, 0}}};
    for (;;)
    {
        if (::poll(fds.data(), fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[2].revents != 0)
            return;
        for (size_t from = 0; from < 2; ++from)
        {
            if (fds[from].revents == 0)
                continue;
            const ssize_t count = ::recv(fds[from].fd, buffer.data(), buffer.size(), 0);
            if (count < 0 && TryAgain())
                continue;
            if (count <= 0 ||
                !SendAll(fds[1 - from].fd, {buffer.data(), static_cast<size_t>(count)}, wake))
                return;
        }
    }
}

} // namespace

ConnectTunnel::ConnectTunnel(int targetPort)
    : m_targetPort(targetPort), m_listener(BoundLoopbackSocket(m_port))
{
    std::array<int, 2> wake{};
    if (::pipe2(wake.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("tunnel: no pipe");
    m_wakeRead.reset(wake[0]);
    m_wakeWrite.reset(wake[1]);
    ::fcntl(m_listener.get(), F_SETFD, FD_CLOEXEC);
    MakeNonBlocking(m_listener.get());
    if (::listen(m_listener.get(), 64) != 0)
        throw std::runtime_error("tunnel: cannot listen");
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

ConnectTunnel::~ConnectTunnel()
{
    const char wake = 0;
    while (::write(m_wakeWrite.get(), &wake, 1) < 0 && errno == EINTR)
    {
    }
    m_acceptor.join();
    for (std::thread& connection : m_connections)
        connection.join();
}

QString ConnectTunnel::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

std::vector<std::string> ConnectTunnel::Targets() const
{
    std::lock_guard lock(m_mutex);
    return m_targets;
}

void ConnectTunnel::AcceptLoop()
{
    while (WaitFor(m_listener.get(), POLLIN, m_wakeRead.get()))
    {
        SocketHandle client(
            ::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (client.get() >= 0)
            m_connections.emplace_back(&ConnectTunnel::Serve, this, std::move(client));
        else if (!TryAgain() && errno != ECONNABORTED)
            return;
    }
}

void ConnectTunnel::Serve(SocketHandle client)
{
    const int wake = m_wakeRead.get();
    std::string block;
    std::string early;
    const HeaderRead read = ReadHeaderBlock(client.get(), wake, block, early);
    if (read == HeaderRead::Closed)
        return;
    const std::optional<RequestLine> request =
        read == HeaderRead::Complete ? ParseRequestLine(block) : std::nullopt;
    if (!request)
    {
        SendAll(client.get(), kBadRequest, wake);
        return;
    }
    if (request->method != "CONNECT")
    {
        SendAll(client.get(), kNotAllowed, wake);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_targets.push_back(request->target);
    }
    const SocketHandle target = LoopbackConnection(m_targetPort);
    if (target.get() < 0)
    {
        SendAll(client.get(), kBadGateway, wake);
        return;
    }
    if (SendAll(client.get(), kEstablished, wake) && SendAll(target.get(), early, wake))
        Relay(client.get(), target.get(), wake);
}
