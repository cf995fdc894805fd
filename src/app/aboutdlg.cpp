// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/aboutdlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/appicon.h"
#include "app/pushbutton.h"
#include "core/shownstoredtext.h"
#include "core/storedtexts.h"
#include "core/versiontext.h"

namespace
{

// The icon's size in pixels, whatever the font.
constexpr int kIconPixels = 32;

// The program's version text is "版本号：" and the number; the box shows the
// number after that word in the window's language. The version text itself
// stays as it is: the update check compares it with the announced one.
QString VersionLabel()
{
    QString number = kVersionText.toString();
    number.remove(0, number.indexOf(u'：') + 1);
    return CAboutDlg::tr("版本号：%1").arg(number);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("关于"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_controls.Place(-1, new QGroupBox(QStringLiteral("Orvanel"), this), 7, 7, 196, 65);
    auto* icon = m_controls.Place(-1, new QLabel(this), 18, 22, 0, 0);
    icon->setPixmap(ApplicationIcon().pixmap(kIconPixels, kIconPixels));
    m_controls.Place(IDC_VERSION, new QLabel(VersionLabel(), this), 65, 22, 114, 8);
    m_controls.Place(IDC_ABOUTTEXT, new QLabel(ShownStoredText(kStoredAboutText), this), 65, 38,
                     117, 9);
    auto* confirm = m_controls.Place(IDOK, new CPushButton(tr("确定"), this), 149, 53, 50, 14);
    confirm->setDefault(true);
    m_controls.Arrange(210, 79);
    icon->resize(kIconPixels, kIconPixels);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}
