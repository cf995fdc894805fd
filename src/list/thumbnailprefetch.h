// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CVantrelCore;

// Fetches and scales the thumbnails of a refill ahead of it, several at a
// time: one small picture after another would keep the user waiting a
// round trip per item. Items are taken in list order; the refill takes each
// result in turn. Ends its fetches when the change of layout is stopped, and
// waits for them when destroyed.
class CThumbnailPrefetch
{
public:
    // Fetches at a time; each is one connection to the shop's picture host.
    static constexpr int kFetchers = 8;

    CThumbnailPrefetch(CVantrelCore& core, int count);
    ~CThumbnailPrefetch();
    CThumbnailPrefetch(const CThumbnailPrefetch&) = delete;
    CThumbnailPrefetch& operator=(const CThumbnailPrefetch&) = delete;

    // False when no fetcher could be started: the refill fetches itself.
    bool IsRunning() const { return !m_fetchers.empty(); }
    // The thumbnail index of the item at a position once it is known (-1:
    // none), waiting for it when a fetcher still works on it.
    int Await(int position);

private:
    void Fetcher();

    CVantrelCore& m_core;
    const int m_nCount;
    std::atomic<int> m_nNext{0};
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<int> m_images; // per position; kPending until known
    std::vector<std::thread> m_fetchers;
};
