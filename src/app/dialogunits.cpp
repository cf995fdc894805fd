#include "app/dialogunits.h"

#include <algorithm>

#include <QFontMetrics>
#include <QWidget>

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height)
{
    const QFontMetrics metrics(font);
    const int unitX = metrics.horizontalAdvance(
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      52;
    const int unitY = metrics.height();
    return {x * unitX / 4, y * unitY / 8, width * unitX / 4, height * unitY / 8};
}

void FitToCaption(QWidget* control)
{
    QRect area = control->geometry();
    area.setWidth(std::max(area.width(), control->sizeHint().width()));
    control->setGeometry(area);
}
