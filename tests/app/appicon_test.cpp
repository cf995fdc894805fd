// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/appicon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace
{

// The icon comes from a resource through an image plugin: when either is
// missing the icon is silently empty, so the pixels of the design are checked.
TEST(ApplicationIcon, ShowsTheDesignAtEverySize)
{
    struct Point
    {
        int x, y; // on the 64-unit drawing
        QColor expected;
    } points[] = {
        {1, 1, QColor(0, 0, 0, 0)},       // outside the frame
        {32, 6, QColor(199, 227, 227)},   // the frame
        {14, 30, QColor(60, 120, 130)},   // the picture
        {28, 38, QColor(196, 112, 52)},   // the head
        {38, 25, QColor(0, 0, 0)},        // the eye
    };
    for (int size : {16, 32, 64, 128, 256})
    {
        const QImage image = ApplicationIcon().pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        for (const Point& p : points)
        {
            // Small sizes blur the eye into the head; the other areas are wide.
            if (p.expected == QColor(0, 0, 0) && size < 64)
                continue;
            const QColor seen = image.pixelColor(p.x * size / 64, p.y * size / 64);
            EXPECT_EQ(seen.rgba(), p.expected.rgba())
                << size << " px at " << p.x << ',' << p.y << ": " << seen.name(QColor::HexArgb).toStdString();
        }
    }
}

} // namespace
