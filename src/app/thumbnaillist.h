// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>
#include <vector>

#include <QImage>
#include <QString>

// The thumbnails of the item list (the grid's image list): every picture
// scaled to 113 × 120 pixels in 24-bit colour, the aspect ratio not kept.
// Pictures are added from the threads that fetched them; the grid reads them
// when it paints.
class CThumbnailList
{
public:
    static constexpr int kWidth = 113;
    static constexpr int kHeight = 120;
    // The largest picture decoded, by its header's dimensions: a thumbnail
    // is small, and a file that claims more is refused before decoding.
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = qint64(16) * 1024 * 1024;

    // Decodes the picture file scaled to the thumbnail size and keeps it;
    // returns its index, or -1 for a file that is no picture, a picture over
    // the bounds, or one that does not decode.
    int Add(const QString& picturePath);
    // The thumbnail of an index; a null image outside the list.
    QImage At(int index) const;
    void Clear();
    int Count() const;

private:
    mutable std::mutex m_mutex;
    std::vector<QImage> m_images;
};
