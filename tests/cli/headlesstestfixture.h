// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QTextStream>

#include "cli/headless.h"
#include "tests/list/listtestfixture.h"

// A headless run as a user starts it: in the program folder of the test,
// named with --home and current, with its output and errors kept.
class HeadlessRunTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previous);
        ListTest::TearDown();
    }

    int Run(const QStringList& arguments)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return RunHeadless(QStringList{QStringLiteral("kestrow"), QStringLiteral("--headless"),
                                       QStringLiteral("--home"), m_dir.path()} +
                               arguments,
                           out, err);
    }

    QString m_previous;
    QString m_out;
    QString m_err;
};
