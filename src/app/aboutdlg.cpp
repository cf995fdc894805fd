// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/aboutdlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/appicon.h"
#include "app/pushbutton.h"
#include "core/storedtexts.h"
#include "core/versiontext.h"
#include "text/ciphertext.h"

namespace
{

// The icon's size in pixels, whatever the font.
constexpr int kIconPixels = 32;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_controls.Place(-1, new QGroupBox(QStringLiteral("Orvanel"), this), 7, 7, 196, 65);
    auto* icon = m_controls.Place(-1, new QLabel(this), 18, 22, 0, 0);
    icon->setPixmap(ApplicationIcon().pixmap(kIconPixels, kIconPixels));
    m_controls.Place(IDC_VERSION, new QLabel(kVersionText.toString(), this), 65, 22, 114, 8);
    m_controls.Place(IDC_ABOUTTEXT, new QLabel(CipherText(kStoredAboutText, CIPHER_DECIPHER), this),
                     65, 38, 117, 9);
    auto* confirm =
        m_controls.Place(IDOK, new CPushButton(QStringLiteral("确定"), this), 149, 53, 50, 14);
    confirm->setDefault(true);
    m_controls.Arrange(210, 79);
    icon->resize(kIconPixels, kIconPixels);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}
