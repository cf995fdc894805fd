// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QImage>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

// The start-up picture: a frameless window in the shape of its picture (the
// key colour is left out), with one line of text in white, centred on the
// screen. It fades in and out where the desktop composites windows; Escape
// typed into it ends the program before the main window appears.
class CSplashScreenEx : public QWidget
{
    Q_OBJECT

public:
    CSplashScreenEx(const QString& text, QWidget* owner);

    // Shows it, fading in over 500 ms, without taking the focus from others;
    // Shown follows when it shows whole.
    void ShowSplash();
    // Fades out over 200 ms, then hides, reports Hidden and deletes itself.
    void HideSplash();

    // What Escape does: ends the program with exit code 0.
    std::function<void()> m_endProgram;
    // Whether it fades in and out; without, it shows and hides at once.
    bool m_bFade = true;

signals:
    void Shown();
    void Hidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_picture;
    QString m_strText;
    QPropertyAnimation m_fade;
};

// The colour left out of the splash window's shape (red D4, green and blue 78).
inline constexpr QRgb kSplashKeyColour = qRgb(0xD4, 0x78, 0x78);
