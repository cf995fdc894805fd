// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/testserver.h"

// Counts the requests that are being answered at the same time.
class ConcurrencyGauge
{
public:
    TestHttpServer::Handler Wrap(TestHttpServer::Handler inner,
                                 std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        return [this, inner, delay](const httplib::Request& request, httplib::Response& response)
        {
            const int now = ++m_current;
            int seen = m_highest;
            while (now > seen && !m_highest.compare_exchange_weak(seen, now))
            {
            }
            std::this_thread::sleep_for(delay);
            inner(request, response);
            --m_current;
        };
    }
    int Highest() const { return m_highest; }

private:
    std::atomic<int> m_current{0};
    std::atomic<int> m_highest{0};
};
