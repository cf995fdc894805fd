// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgmanual.h"

#include <algorithm>

#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/dialogunits.h"
#include "core/uitranslation.h"

namespace
{

constexpr int kWidthDlu = 480;
constexpr int kHeightDlu = 320;
// The manual's picture of the window, and the room the text leaves beside it.
constexpr char16_t kManualPicture[] = u":/manual/docs/window.png";
constexpr int kPictureMargin = 8;

} // namespace

CDlgManual::CDlgManual(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("使用说明 - Kestrow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The dialog owns the browser as its parent, so it needs no deletion.
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setOpenExternalLinks(true);
    // The type is given outright so that the text is read as Markdown and not judged by its file
    // name.
    m_pBrowser->setSource(ManualSource(), QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    // Wide enough for the manual's picture of the window, as far as the
    // screen allows.
    QSize size = DialogUnitsToPixels(font(), 0, 0, kWidthDlu, kHeightDlu).size();
    const QImage picture(QString::fromUtf16(kManualPicture));
    // A picture 800 wide, a frame of 1 and a scroll bar of 16 need 800 + 2 * (1 + 8) + 16 = 834
    // pixels. A picture that fails to load has width 0, which normally leaves the width from the
    // dialog units.
    size.setWidth(std::max(size.width(), picture.width() +
                                             2 * (m_pBrowser->frameWidth() + kPictureMargin) +
                                             m_pBrowser->verticalScrollBar()->sizeHint().width()));
    // The limit comes after the widening so that it has the last word: on a free area of 1920 by
    // 1040 the window is at most 1728 by 936. Without a screen no limit applies.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
    resize(size);
}

QUrl ManualSource()
{
    // Any interface language other than English gets the Chinese manual.
    return QUrl(CurrentUiLanguage() == UiLanguage::English
                    ? QStringLiteral("qrc:/manual/MANUAL.en.md")
                    : QStringLiteral("qrc:/manual/MANUAL.zh_CN.md"));
}
