// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "bench/benchstats.h"

// Running a program as a user would, from a folder of its own, and
// measuring it: its wall time and the peak resident size of its own image.

struct ChildRun
{
    bool started = false; // false: the program could not be started
    int exitCode = -1;    // -1: it ended by a signal
    long peakKb = 0;
    double seconds = 0;
};

// The high-water mark of a running process's resident size, in KB; 0 once
// it has ended. (The rusage of wait4 would also count the memory of this
// process, which the child shares between fork and exec.)
inline long PeakKbOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Runs program (a full path) with the arguments and no environment but the
// one given, in folder, its standard output and error written to outputFile
// (or discarded when it is empty); waits for its end. The time counts from
// the start to the end; the resident size is sampled every 5 ms from the
// program's exec on.
inline ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const std::string& folder,
                         const std::string& outputFile = {})
{
    // Everything the child needs is made before the fork: between fork and
    // exec it may only make system calls (the server's threads may hold
    // locks of the allocator).
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& s : variables)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string output = outputFile.empty() ? std::string("/dev/null") : outputFile;
    // The exec closes the write end; a failed exec writes its errno there.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {};

    ChildRun run;
    const auto start = BenchClock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        close(report[0]);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out >= 0 && in >= 0)
        {
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            if (chdir(folder.c_str()) == 0)
                execve(argv[0], argv.data(), envp.data());
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    if (child < 0)
    {
        close(report[0]);
        return run;
    }
    // Until the exec the child is a copy of this process: sample only the
    // program's own image.
    int error = 0;
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    run.started = got == 0;

    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        run.peakKb = std::max(run.peakKb, PeakKbOf(child));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = Seconds(BenchClock::now() - start);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The files a download stored under a folder.
struct StoredFiles
{
    int count = 0;
    qint64 bytes = 0;
};

// The .jpg files under folder, in every subfolder.
inline StoredFiles StoredPictures(const QString& folder)
{
    StoredFiles stored;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
    {
        if (info.isDir())
        {
            const StoredFiles inner = StoredPictures(info.filePath());
            stored.count += inner.count;
            stored.bytes += inner.bytes;
        }
        else if (info.suffix() == u"jpg")
        {
            ++stored.count;
            stored.bytes += info.size();
        }
    }
    return stored;
}

inline void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}
