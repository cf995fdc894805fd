// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/jobbutton.h"
#include "app/mygridctrl.h"
#include "app/vantreldlg.h"
#include "core/controlids.h"
#include "list/gridrows.h"
#include "net/netenvironment.h"
#include "settings/extsettings.h"
#include "settings/softdata.h"
#include "tests/list/listtestfixture.h"
#include "tests/support/serveuntil.h"

// The main window, started up in a portable program folder of its own, with
// a test server that every shop address reaches through the proxy variable.
// Message boxes and questions are recorded instead of shown.
class WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        InitNetwork(m_dir.path() + QLatin1Char('/'));
        qputenv("http_proxy", m_server.Url("").toUtf8());
        m_window.m_showMessage = [this](const QString& text) { m_messages.append(text); };
        m_window.m_askQuestion = [this](const QString& text)
        {
            m_questions.append(text);
            return m_bAnswerYes;
        };
        // A portable folder: the program starts where its soft.dat lies.
        ST_SOFTDATA settings{};
        LoadSettings(settings, m_dir.path() + QLatin1Char('/'));
        // The window shows as soon as the start-up has its answer.
        m_window.m_bSplashFades = false;
        BeforeStart();
        m_window.OnInitDialog(m_dir.path());
        // The window shows once the start-up has asked the information
        // service (none is configured unless BeforeStart set one).
        ASSERT_TRUE(ServeUntil([this] { return m_window.Core().m_bReady == 1; }));
    }
    // Runs in the program folder before the window starts.
    virtual void BeforeStart() {}
    void TearDown() override
    {
        qunsetenv("http_proxy");
        QDir::setCurrent(m_previous);
    }

    QString Text(int id) { return m_window.ControlText(id); }
    QString CellText(int row, int column) const
    {
        const QAbstractItemModel* cells = m_window.Grid().model();
        return cells->data(cells->index(row, column)).toString();
    }

    // Serves the window until a job button takes clicks again: a click just
    // after its caption changed is ignored.
    void AwaitJobButton(int id)
    {
        const auto* button = static_cast<const CJobButton*>(m_window.Control(id));
        ASSERT_TRUE(ServeUntil([button] { return !button->IsSettling(); }));
    }
    void ClickJobButton(int id)
    {
        AwaitJobButton(id);
        static_cast<QPushButton*>(m_window.Control(id))->click();
    }
    // Clicks 1004 with the address and serves the window until the job ends.
    void GetList(const QString& address)
    {
        m_window.SetControlText(IDC_URL, address);
        ClickJobButton(IDC_GETLIST);
        while (m_window.Jobs().JobsRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_window.Jobs().WaitForJobs();
        QCoreApplication::processEvents();
    }

    // Lists the titles as the item list and shows the rows the filter keeps,
    // the way the filter link refills the grid.
    void ShowFiltered(const QStringList& titles, const QString& filter)
    {
        CVantrelCore& core = m_window.Core();
        for (const QString& title : titles)
        {
            ST_PERLISTRECORD record;
            record.strTitle = title;
            AddListRecord(core.m_itemList, record);
        }
        m_window.ResetGrid();
        core.m_strFilter.Set(filter);
        RefillGrid(core);
    }

    // A left click on a row's number cell.
    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        CMyGridCtrl& grid = m_window.Grid();
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    QTemporaryDir m_dir;
    QString m_previous;
    TestHttpServer m_server;
    // Declared before the window: a job that the window stops as it goes
    // may still show a message.
    QStringList m_messages;
    QStringList m_questions; // asked of the user, answered with m_bAnswerYes
    bool m_bAnswerYes = false;
    CVantrelDlg m_window;
};

// The window started with the program's site named in "网址", so that link
// 1032 is offered.
class WindowWithHomePageTest : public WindowTest
{
protected:
    void BeforeStart() override
    {
        QFile settings(ExtSettingsPath(m_dir.path() + QLatin1Char('/')));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[网址]\n主页=https://pages.example/\n").toUtf8());
    }
};
