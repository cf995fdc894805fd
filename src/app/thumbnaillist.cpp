// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/thumbnaillist.h"

#include <QImageReader>
#include <QPainter>

int CThumbnailList::Add(const QString& picturePath)
{
    QImageReader reader(picturePath);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide ||
        size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return -1;
    // The decoder scales while it decodes where it can (JPEG), which is
    // quicker and smaller than decoding whole and scaling after.
    const QSize thumbnail(kWidth, kHeight);
    reader.setScaledSize(thumbnail);
    QImage image = reader.read();
    if (image.isNull())
        return -1;
    if (image.size() != thumbnail)
        image = image.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel())
    {
        // Clear parts show on white, as on a shop's page.
        QImage flat(thumbnail, QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = std::move(flat);
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    std::lock_guard lock(m_mutex);
    m_images.push_back(std::move(image));
    return static_cast<int>(m_images.size()) - 1;
}

QImage CThumbnailList::At(int index) const
{
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < static_cast<int>(m_images.size())
               ? m_images[static_cast<std::size_t>(index)]
               : QImage();
}

void CThumbnailList::Clear()
{
    std::lock_guard lock(m_mutex);
    m_images.clear();
}

int CThumbnailList::Count() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_images.size());
}
