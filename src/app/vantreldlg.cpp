#include "app/vantreldlg.h"

#include <QFontMetrics>

namespace
{

constexpr int kDialogWidthDlu = 471;
constexpr int kDialogHeightDlu = 323;

// Dialog units: a quarter of the average character width horizontally and an
// eighth of the character height vertically.
QSize DialogUnitsToPixels(const QFontMetrics& metrics, int widthDlu, int heightDlu)
{
    const int averageWidth = metrics.horizontalAdvance(QStringLiteral(
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                             52;
    return {widthDlu * averageWidth / 4, heightDlu * metrics.height() / 8};
}

} // namespace

CVantrelDlg::CVantrelDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kestrow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(DialogUnitsToPixels(fontMetrics(), kDialogWidthDlu, kDialogHeightDlu));
}
