// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "tools/infoservice/infoanswers.h"

namespace httplib
{
class Server;
}

// The program's own information service: an HTTP server on 127.0.0.1. Its
// service address answers with the address of the entry block; the block has
// one entry per answer, and entry n is asked at /kestrow/info/n/CODE.php with
// the product code for CODE. Stops when destroyed.
class CInfoService
{
public:
    // Listens at the port, or at one the system picks for 0; throws
    // std::runtime_error when it cannot.
    explicit CInfoService(std::vector<ST_INFOANSWER> answers, int port = 0);
    ~CInfoService();
    CInfoService(const CInfoService&) = delete;
    CInfoService& operator=(const CInfoService&) = delete;

    int Port() const { return m_port; }

    // The service address, as the extension settings file names it.
    QString Address() const;

    // The answers of later requests.
    void SetAnswers(std::vector<ST_INFOANSWER> answers);

    // Path and query of every request, as sent, in the order they came.
    std::vector<std::string> Requests() const;

private:
    std::string EntryBlock(const std::string& host) const;
    // The answer of entry n (from 1), or none.
    std::optional<std::string> Answer(std::size_t entry) const;

    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<ST_INFOANSWER> m_answers;
    std::vector<std::string> m_requests;
};
