// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "tests/support/localsockets.h"

// An https proxy inside the test process: libcurl asks it with "CONNECT
// host:443" for a tunnel to a shop's https address, and it joins every such
// tunnel to one port on 127.0.0.1 (an https TestHttpServer), whatever host
// was named. The TLS session then runs between libcurl and that server, so
// the server's certificate is checked against the shop host. Anything but a
// CONNECT is answered 405 and closed.
class ConnectTunnel
{
public:
    explicit ConnectTunnel(int targetPort);
    // Ends the open tunnels and waits for their threads.
    ~ConnectTunnel();
    ConnectTunnel(const ConnectTunnel&) = delete;
    ConnectTunnel& operator=(const ConnectTunnel&) = delete;

    // "http://127.0.0.1:PORT", the value for https_proxy.
    QString Url() const;
    int Port() const { return m_port; }

    // The "host:port" of each CONNECT asked for, in the order they came.
    std::vector<std::string> Targets() const;

private:
    void AcceptLoop();
    void Serve(SocketHandle client);

    const int m_targetPort;
    int m_port = 0;
    SocketHandle m_listener;
    // Written once when closing; its read end then stays readable and wakes
    // every thread waiting in poll().
    SocketHandle m_wakeRead;
    SocketHandle m_wakeWrite;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    // Filled by the accept thread only; read after that thread is joined.
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
