// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

// The fonts the users' desktops show the windows in. Under zh_CN.UTF-8 every
// text takes the CJK font the package recommends, Latin letters too; under
// the C locale the Latin letters take the desktop's Latin font and the
// Chinese characters fall back to the CJK font. Each at the usual sizes.
struct ST_USERFONT
{
    const char* family;
    int nPointSize;
};

inline constexpr ST_USERFONT kUserFonts[] = {
    {"WenQuanYi Micro Hei", 9},
    {"WenQuanYi Micro Hei", 11},
    {"DejaVu Sans", 9},
    {"DejaVu Sans", 11},
};

// The application's font for the windows made while it lives.
class CScopedAppFont
{
public:
    explicit CScopedAppFont(const ST_USERFONT& font) : m_previous(QApplication::font())
    {
        QFont chosen(QString::fromUtf8(font.family), font.nPointSize);
        QApplication::setFont(chosen);
    }
    ~CScopedAppFont() { QApplication::setFont(m_previous); }
    CScopedAppFont(const CScopedAppFont&) = delete;
    CScopedAppFont& operator=(const CScopedAppFont&) = delete;

    static bool IsInstalled(const ST_USERFONT& font)
    {
        return QFontDatabase::families().contains(QString::fromUtf8(font.family));
    }

private:
    QFont m_previous;
};
