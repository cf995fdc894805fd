// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "jobs/jobcontrol.h"
#include "download/downpool.h"
#include "download/itemtask.h"
#include "tests/download/readerstate.h"
#include "tests/download/testrun.h"
#include "download/sidefiles.h"
#include "core/listrecord.h"
#include "net/netenvironment.h"
#include "settings/softdata.h"
#include "tests/support/filebytes.h"
#include "tests/support/recordingport.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

// A program folder, a save folder, a window that records, the core, and a
// test server that every shop address reaches through the proxy variable.
// Picture names follow the readers' name texts and every item's pictures go
// straight into the save folder unless a test sets other naming rules.
class DownloadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitNetwork(AppDir());
        m_core.m_strAppDir = AppDir();
        m_core.m_bReady = 1;
        m_core.m_nSite = kSiteTaobao;
        ST_SAVESET& naming = SaveSet();
        naming = ST_SAVESET{};
        naming.nNameMode = 0;
        naming.nAlbumMode = 1;
        ST_DOWNSET& download = m_core.m_settings.downSet[kSiteTaobao];
        download.nThreads = 5;
        download.nTimeout = 10;
        download.nMinKB = 0;
        download.nMaxKB = 0;
        qputenv("http_proxy", m_server.Url("").toUtf8());
        ResetTask();
    }
    void TearDown() override { qunsetenv("http_proxy"); }

    QString AppDir() const { return m_appDir.path() + QLatin1Char('/'); }
    // The phase the download job's end line begins with ("下载完毕").
    QString EndPhase() { return m_port.Text(IDC_STATE1).section(u'：', 0, 0); }
    QString SaveDir() const { return m_saveDir.path() + QLatin1Char('/'); }
    ST_SAVESET& SaveSet() { return m_core.m_settings.saveSet[kSiteTaobao]; }

    // What the user is told of the item read into m_task: the boxes shown
    // since the port held before of them, then the message the reader left
    // for the job to show.
    QStringList ToldSince(qsizetype before)
    {
        QStringList told = m_port.Messages().mid(before);
        if (!m_task.strMessage.isEmpty())
            told.append(m_task.strMessage);
        return told;
    }

    // A run of the values the test set, for a reader to read m_task's item
    // with; it replaces the one before.
    CDownRun& NewRun()
    {
        m_run.reset();
        m_run = std::make_unique<CTestRun>(m_core, SaveSet(), SaveDir(),
                                           AppDir() + QStringLiteral("log.err"));
        return m_run->Run();
    }

    // The task as the download job leaves it before an item.
    void ResetTask()
    {
        m_task = {};
        m_task.strFolder = SaveDir();
        m_task.strSaveRoot = SaveDir();
    }

    int AddItem(const QString& address, const QString& title)
    {
        ST_PERLISTRECORD record;
        record.strUrl = address;
        record.strTitle = title;
        return AddListRecord(m_core.m_itemList, record) - 1;
    }

    void ServeGbk(const std::string& address, const QString& page)
    {
        m_server.Route(address,
                       TestHttpServer::Body(Std(WideToGbk(page)), "text/html; charset=GBK"));
    }
    void ServeUtf8(const std::string& address, const QString& page)
    {
        m_server.Route(address,
                       TestHttpServer::Body(page.toStdString(), "text/html; charset=utf-8"));
    }

    // One way for a reader to end early: the item closed by the folder's done
    // record, or a stop request at a given picture or while the description
    // document loads.
    struct ST_READERSTOP
    {
        const char* label;
        QString doneFirst;       // the folder's done record; empty: none
        int stopAt;              // stop when the status shows this many pictures; 0: never
        bool bStopInDescription; // stop while the description document loads
        QStringList urls;        // the pictures added
        std::uint8_t state;
        int descriptionRequests;
    };

    // Runs the reader once per case and checks where it ended.
    template <typename Read>
    void CheckReaderStops(const std::vector<ST_READERSTOP>& cases,
                          const std::string& descriptionAddress,
                          const std::string& descriptionBytes, Read read)
    {
        for (const ST_READERSTOP& c : cases)
        {
            ResetTask();
            m_core.m_nDownState = JOB_RUNNING;
            QFile::remove(SaveDir() + QStringLiteral("pic.xaj"));
            if (!c.doneFirst.isEmpty())
                WriteDoneRecord(c.doneFirst, SaveDir());
            SaveSet().wFlags = c.doneFirst.isEmpty() ? 0 : SAVE_SKIPDONE;
            m_port.OnTextSet(
                [this, stopAt = c.stopAt](int id, const QString& text)
                {
                    if (id == IDC_STATE2 &&
                        text == QStringLiteral("已获取到%1张图片信息").arg(stopAt))
                        m_run->Stop().Stop(DownStop::User);
                });
            m_server.Route(descriptionAddress,
                           [this, descriptionBytes, bStop = c.bStopInDescription](
                               const httplib::Request& request, httplib::Response& response)
                           {
                               if (bStop)
                                   m_run->Stop().Stop(DownStop::User);
                               TestHttpServer::Body(descriptionBytes,
                                                    "text/html; charset=GBK")(request, response);
                           });
            const int descriptionRequests = m_server.Requests(descriptionAddress);

            read();
            m_port.OnTextSet({});
            EXPECT_EQ(m_task.arrUrls, c.urls) << c.label;
            EXPECT_EQ(ReaderState(m_core, m_task), c.state) << c.label;
            EXPECT_EQ(m_server.Requests(descriptionAddress) - descriptionRequests,
                      c.descriptionRequests)
                << c.label;
        }
    }

    QTemporaryDir m_appDir;
    QTemporaryDir m_saveDir;
    TestHttpServer m_server;
    RecordingPort m_port;
    CVantrelCore m_core{m_port};
    CJobControl m_jobs{m_core};
    // The task of the item a test reads, and the run it is read in.
    ST_ITEMTASK m_task;
    std::unique_ptr<CTestRun> m_run;
};
