// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/windowplacement.h"

#include <algorithm>

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace
{

// The frame the desktop draws around a shown window; none for a window not
// shown yet.
QMargins FrameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The start of a span of length that lies within [low, high) as far as it
// can, its start first.
int Within(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

void PlaceWholeOnScreen(QWidget& window, const QWidget* owner)
{
    const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    const QScreen* screen = ownerWindow != nullptr ? ownerWindow->screen() : window.screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = ownerWindow != nullptr ? FrameOf(*ownerWindow) : QMargins();
    window.resize(window.size().boundedTo(area.size().shrunkBy(frame)));
    QRect outer(QPoint(), window.size().grownBy(frame));
    outer.moveCenter(ownerWindow != nullptr ? ownerWindow->frameGeometry().center()
                                            : area.center());
    // A top-level window's position is that of its frame.
    window.move(Within(outer.left(), outer.width(), area.left(), area.right() + 1),
                Within(outer.top(), outer.height(), area.top(), area.bottom() + 1));
}
