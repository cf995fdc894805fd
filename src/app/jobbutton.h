// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>

#include "app/pushbutton.h"

// A button that starts a job and, while the job runs, stops it ("获取相册"
// and "终止获取", "下载" and "终止下载"). The job changes the caption from its
// own thread when it begins and ends, so a click can land just after the
// button changed its meaning under the mouse: a click within a moment of a
// change of caption was meant for the caption before, and does nothing.
class CJobButton : public CPushButton
{
    Q_OBJECT

public:
    explicit CJobButton(const QString& text, QWidget* parent = nullptr);

    // A new caption; the clicks of the next kSettleMs are ignored when it
    // differs from the one shown.
    void SetCaption(const QString& text);
    // Whether a click now would be ignored.
    bool IsSettling() const;

    // How long clicks are ignored after a change of caption.
    static constexpr int kSettleMs = 500;

signals:
    // A click that counts.
    void Pressed();

private:
    QElapsedTimer m_sinceChange; // not started until the first change
};
