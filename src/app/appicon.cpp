#include "app/appicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{

QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    // The picture frame.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(199, 227, 227));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    painter.setBrush(QColor(60, 120, 130));
    painter.drawRoundedRect(QRectF(10, 10, 44, 44), 6, 6);
    // The kestrel's head and hooked beak.
    QPainterPath head;
    head.moveTo(18, 46);
    head.cubicTo(18, 26, 30, 16, 42, 18);
    head.cubicTo(50, 20, 52, 28, 48, 32);
    head.lineTo(44, 36);
    head.cubicTo(42, 30, 38, 30, 36, 34);
    head.cubicTo(34, 40, 36, 46, 40, 50);
    head.closeSubpath();
    painter.setBrush(QColor(196, 112, 52));
    painter.drawPath(head);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(38, 25), 3.2, 3.2);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(38.6, 25.2), 1.6, 1.6);
    return pixmap;
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(DrawIcon(size));
    return icon;
}
