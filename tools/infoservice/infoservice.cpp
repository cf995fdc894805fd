// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/infoservice/infoservice.h"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

#include "remote/infotexts.h"
#include "text/ciphertext.h"

namespace
{

const char kServicePath[] = "/kestrow/start";
const char kBlockPath[] = "/kestrow/entries";
// Entries name ".htm" pages; the program asks the ".php" page of each.
const char kInfoPattern[] = R"(/kestrow/info/(\d{1,6})/[^/]+\.php)";
const char kTextType[] = "text/plain; charset=utf-8";

// Addresses in answers name the host the program asked, so they hold
// whichever name or port it used.
std::string HostOf(const httplib::Request& request, int port)
{
    const std::string host = request.get_header_value("Host");
    return host.empty() ? "127.0.0.1:" + std::to_string(port) : host;
}

} // namespace

CInfoService::CInfoService(std::vector<ST_INFOANSWER> answers, int port)
    : m_server(std::make_unique<httplib::Server>()), m_answers(std::move(answers))
{
    // This runs before a route is chosen, so requests that end in a 404 are recorded too.
    // Returning Unhandled lets the normal routing go on.
    m_server->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response&)
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request.target);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // The handlers read m_port when a request comes, not now: it is set further down, before the
    // server starts to listen. They hold this, which stays valid because the class can be neither
    // copied nor moved.
    m_server->Get(kServicePath,
                  [this](const httplib::Request& request, httplib::Response& response)
                  {
                      const std::string address = "http://" + HostOf(request, m_port) + kBlockPath;
                      response.set_content(EntriesLinkAnswer(QString::fromStdString(address)),
                                           kTextType);
                  });
    m_server->Get(kBlockPath, [this](const httplib::Request& request, httplib::Response& response)
                  { response.set_content(EntryBlock(HostOf(request, m_port)), kTextType); });
    m_server->Get(kInfoPattern,
                  [this](const httplib::Request& request, httplib::Response& response)
                  {
                      // The pattern admits one to six digits, so the conversion can neither fail
                      // nor overflow. Numbers out of range, 0 included, are left to Answer().
                      const std::optional<std::string> answer =
                          Answer(std::stoul(request.matches[1].str()));
                      if (answer)
                          response.set_content(*answer, kTextType);
                      else
                          response.status = 404;
                  });

    // Binding apart from listening makes the port known, and a failure throwable, before the
    // thread exists. Both ways of binding give -1 on failure.
    m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1")
                       : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0)
        throw std::runtime_error("information service: cannot listen on 127.0.0.1:" +
                                 std::to_string(port));
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the accept loop runs would leave the loop waiting forever.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

CInfoService::~CInfoService()
{
    // stop() makes the accept loop return, so join() can finish. Both must come before the members
    // go: the handlers use them, and destroying a joinable thread ends the process.
    m_server->stop();
    m_thread.join();
}

QString CInfoService::Address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + QString::fromLatin1(kServicePath);
}

void CInfoService::SetAnswers(std::vector<ST_INFOANSWER> answers)
{
    // Handlers run on the server's threads, so the list is replaced under the same lock they read
    // it with.
    std::lock_guard lock(m_mutex);
    m_answers = std::move(answers);
}

std::vector<std::string> CInfoService::Requests() const
{
    // The copy is made while the lock is held, so the caller's list no longer changes as requests
    // arrive.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::string CInfoService::EntryBlock(const std::string& host) const
{
    const QString placeholder = CipherText(kStoredCodePlaceholder, CIPHER_DECIPHER);
    std::size_t count = 0;
    {
        // Only the count is needed, so the lock is released before the block is built.
        std::lock_guard lock(m_mutex);
        count = m_answers.size();
    }
    QStringList entries;
    // Entries count from 1, matching the numbers Answer() takes; two answers give /kestrow/info/1/
    // and /kestrow/info/2/.
    for (std::size_t entry = 1; entry <= count; ++entry)
        entries.append(QStringLiteral("http://%1/kestrow/info/%2/%3.htm")
                           .arg(QString::fromStdString(host))
                           .arg(entry)
                           .arg(placeholder));
    return EntryBlockAnswer(entries);
}

std::optional<std::string> CInfoService::Answer(std::size_t entry) const
{
    std::lock_guard lock(m_mutex);
    // Testing for 0 first keeps entry - 1 from wrapping round. The lock is held until the text is
    // built, as InfoAnswer() reads the element in place.
    if (entry < 1 || entry > m_answers.size())
        return std::nullopt;
    return InfoAnswer(m_answers[entry - 1]);
}
