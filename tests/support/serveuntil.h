// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

#include <QCoreApplication>
#include <QDeadlineTimer>

// Waits, serving the application's events, until the condition holds; gives
// up after 20 seconds. True when the condition holds.
template <typename Condition> bool ServeUntil(Condition condition)
{
    QDeadlineTimer deadline(std::chrono::seconds(20));
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}
