// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "net/aria2client.h"
#include "tests/support/localsockets.h"

// A real aria2 daemon for one test or run: aria2c with its JSON-RPC
// interface on 127.0.0.1, a secret and a download folder of its own, and no
// settings or session of the user's, given any further options of aria2c.
// It takes the proxy of the environment, as aria2c does, and ends with the
// object.
class Aria2Daemon
{
public:
    explicit Aria2Daemon(QStringList options = {},
                         QString secret = QStringLiteral("s3cret-for-tests"))
        : m_strSecret(std::move(secret))
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
        if (program.isEmpty())
            return;
        {
            // The port is taken for a moment to learn a free one.
            BoundLoopbackSocket(m_nPort);
        }
        QStringList arguments = {
            program,
            QStringLiteral("--enable-rpc"),
            QStringLiteral("--rpc-listen-all=false"),
            QStringLiteral("--rpc-listen-port=%1").arg(m_nPort),
            QStringLiteral("--rpc-secret=") + m_strSecret,
            QStringLiteral("--no-conf"),
            QStringLiteral("--dir=") + m_dir.path(),
            QStringLiteral("--quiet"),
            QStringLiteral("--auto-save-interval=0"),
            QStringLiteral("--allow-overwrite=true"),
            QStringLiteral("--auto-file-renaming=false"),
            QStringLiteral("--max-tries=1"),
            QStringLiteral("--retry-wait=0"),
        };
        arguments += options;
        std::vector<QByteArray> bytes;
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : bytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (pid < 0)
            return;
        m_pid = pid;
        const CAria2Client client(Address(), m_strSecret);
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            if (client.Check().eFailure == Aria2Failure::None)
            {
                m_bReady = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~Aria2Daemon() { Kill(); }
    Aria2Daemon(const Aria2Daemon&) = delete;
    Aria2Daemon& operator=(const Aria2Daemon&) = delete;

    // False when aria2c is missing or did not answer in time.
    bool Ready() const { return m_bReady; }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(m_nPort); }
    const QString& Secret() const { return m_strSecret; }
    // The daemon's own download folder.
    QString Folder() const { return m_dir.path(); }
    // Ends the daemon at once, as a crash or a pulled cable would.
    void Kill()
    {
        // A server thread of a test may end the daemon while the test's own
        // thread goes on: whoever comes first ends it.
        const pid_t pid = m_pid.exchange(-1);
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

private:
    QString m_strSecret;
    QTemporaryDir m_dir;
    int m_nPort = 0;
    std::atomic<pid_t> m_pid{-1};
    bool m_bReady = false;
};
