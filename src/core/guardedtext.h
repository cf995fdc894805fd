// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>

#include <QString>

// A text that jobs on different threads leave for each other.
class CGuardedText
{
public:
    QString Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

    void Set(QString text)
    {
        std::lock_guard lock(m_mutex);
        m_text = std::move(text);
    }

private:
    mutable std::mutex m_mutex;
    QString m_text;
};
