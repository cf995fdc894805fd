// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/splashscreenex.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace
{

constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 167;
// Where the text goes: left 30, top 50, right 291, bottom 160.
const QRect kTextArea(30, 50, 261, 110);
constexpr int kFadeInMs = 500;
constexpr int kFadeOutMs = 200;

QImage RenderPicture()
{
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    picture.fill(kSplashKeyColour);
    QSvgRenderer renderer(QStringLiteral(":/splash.svg"));
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

} // namespace

CSplashScreenEx::CSplashScreenEx(const QString& text, QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(RenderPicture()), m_strText(text), m_fade(this, "windowOpacity")
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(m_picture.size());
    // The bitmap's set bits are the pixels of the key colour, which a widget
    // mask leaves out.
    setMask(QBitmap::fromImage(m_picture.createMaskFromColor(kSplashKeyColour, Qt::MaskInColor)));
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_endProgram = [] { QCoreApplication::exit(0); };
}

void CSplashScreenEx::ShowSplash()
{
    m_fade.stop();
    if (!m_bFade)
    {
        show();
        emit Shown();
        return;
    }
    setWindowOpacity(0.0);
    show();
    m_fade.setDuration(kFadeInMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QPropertyAnimation::finished, this, &CSplashScreenEx::Shown,
            Qt::SingleShotConnection);
    m_fade.start();
}

void CSplashScreenEx::HideSplash()
{
    const auto gone = [this]
    {
        hide();
        emit Hidden();
        deleteLater();
    };
    // A fade in that has not ended reports no Shown any more.
    disconnect(&m_fade, &QPropertyAnimation::finished, this, nullptr);
    m_fade.stop();
    if (!m_bFade)
    {
        gone();
        return;
    }
    m_fade.setDuration(kFadeOutMs);
    m_fade.setStartValue(windowOpacity());
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QPropertyAnimation::finished, this, gone, Qt::SingleShotConnection);
    m_fade.start();
}

void CSplashScreenEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(kTextArea, Qt::AlignVCenter | Qt::TextWordWrap, m_strText);
}

void CSplashScreenEx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        m_endProgram();
        return;
    }
    QWidget::keyPressEvent(event);
}
