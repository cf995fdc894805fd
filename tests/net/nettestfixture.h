// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "net/netenvironment.h"
#include "net/urlsource.h"
#include "tests/support/testserver.h"

// A program folder of its own (cookie file, response cache) and a server.
class NetTest : public testing::Test
{
protected:
    void SetUp() override { InitNetwork(AppDir()); }

    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString FileIn(const QString& name) const { return m_dir.filePath(name); }

    // A page request as the readers make it.
    static ST_HTTPREQUEST PageRequest(const QString& address)
    {
        ST_HTTPREQUEST request(address, QString(), 20000);
        request.strHeaders =
            QStringLiteral("Accept-Encoding: gzip, deflate\r\nAccept-Language: zh-cn");
        return request;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList FilesInAppDir() const { return QDir(m_dir.path()).entryList(QDir::Files); }

    QTemporaryDir m_dir;
    TestHttpServer m_server;
};
