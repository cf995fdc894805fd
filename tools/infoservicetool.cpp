// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program's own information service on 127.0.0.1 until it is
// interrupted, and prints the service address for the key "地址1" of the
// section "信息服务" in the extension settings file.
//
//   kestrow-infoservice --sites "A|B|..." [--port N] [--version V]
//                       [--download URL] [--info3 T] ... [--info7 T]
//                       [--info "E0|E1|..."]
//
// --version and --download are elements 0 and 1 of the information list,
// --info3 to --info7 elements 2 to 6. --info gives the whole list instead, of
// any length, and --sites "" gives no site names: answers the program does not
// take, to try it with.

#include <iostream>
#include <map>

#include <pthread.h>
#include <signal.h>

#include <QString>
#include <QStringList>

#include "core/versiontext.h"
#include "tools/infoservice/infoservice.h"

namespace
{

const char kUsage[] = "usage: kestrow-infoservice --sites \"A|B|...\" [--port N] [--version V]\n"
                      "                           [--download URL] [--info3 T] ... [--info7 T]\n"
                      "                           [--info \"E0|E1|...\"]\n"
                      "Serves the information list (the newest version V, the address URL it is\n"
                      "obtained from, elements 2 to 6) and the site names on 127.0.0.1 until\n"
                      "interrupted; N 0 or none lets the system pick the port. --info gives the\n"
                      "whole list instead, of any length; --sites \"\" serves no site names. The\n"
                      "version defaults to the program's own, so no update is announced.\n";

// The version number of the program's own version text.
QString OwnVersion()
{
    const qsizetype colon = kVersionText.indexOf(u'：');
    return kVersionText.mid(colon + 1).toString();
}

ST_INFOANSWER AnswerOf(const std::map<QString, QString>& options)
{
    const auto value = [&options](const char* name, const QString& fallback = {})
    {
        const auto found = options.find(QString::fromLatin1(name));
        return found == options.end() ? fallback : found->second;
    };
    ST_INFOANSWER answer;
    if (options.contains(QStringLiteral("--info")))
        answer.info = value("--info").split(u'|');
    else
    {
        answer.info = {value("--version", OwnVersion()), value("--download")};
        for (const char* name : {"--info3", "--info4", "--info5", "--info6", "--info7"})
            answer.info.append(value(name));
    }
    if (const QString sites = value("--sites"); !sites.isEmpty())
        answer.siteNames = sites.split(u'|');
    return answer;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList known = {
        QStringLiteral("--port"),  QStringLiteral("--version"), QStringLiteral("--download"),
        QStringLiteral("--info3"), QStringLiteral("--info4"),   QStringLiteral("--info5"),
        QStringLiteral("--info6"), QStringLiteral("--info7"),   QStringLiteral("--sites"),
        QStringLiteral("--info"),
    };
    std::map<QString, QString> options;
    for (int i = 1; i < argc; ++i)
    {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (!known.contains(name) || i + 1 == argc)
        {
            std::cerr << kUsage;
            return name == QStringLiteral("--help") || name == QStringLiteral("-h") ? 0 : 2;
        }
        options[name] = QString::fromLocal8Bit(argv[++i]);
    }
    bool portOk = true;
    const int port = options.contains(QStringLiteral("--port"))
                         ? options[QStringLiteral("--port")].toInt(&portOk)
                         : 0;
    if (!portOk || port < 0 || port > 65535 || !options.contains(QStringLiteral("--sites")))
    {
        std::cerr << kUsage;
        return 2;
    }

    // The server's threads inherit the blocked signals, so only the wait
    // below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try
    {
        const CInfoService service({AnswerOf(options)}, port);
        std::cout << "地址1=" << service.Address().toStdString() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
