// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/aboutdlg.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/app/dialoglayoutcheck.h"

namespace
{

// Checks the about dialog as it appears on screen: its captions, its single icon, its fixed size
// and the two ways to accept it. LabelText casts the control without a check, so the id must be
// that of a QLabel.
QString LabelText(const CAboutDlg& dialog, int id)
{
    return static_cast<QLabel*>(dialog.Control(id))->text();
}

TEST(AboutDlg, ShowsTheIconVersionAndOwnLine)
{
    CAboutDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于"));
    EXPECT_EQ(LabelText(dialog, CAboutDlg::IDC_VERSION), QStringLiteral("版本号：14.12.07.01"));
    // Stored enciphered: a wrong stored form shows as other text.
    EXPECT_EQ(LabelText(dialog, CAboutDlg::IDC_ABOUTTEXT),
              QStringLiteral("Kestrow：淘宝、天猫、1688 商品图片下载"));
    // Text labels have a null pixmap, so only a label that really shows a picture counts.
    int icons = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
    {
        if (!label->pixmap().isNull())
            ++icons;
    }
    EXPECT_EQ(icons, 1);
    const QGroupBox* box = dialog.findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Orvanel"));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    ExpectCaptionsFitWithoutOverlap(dialog);
}

TEST(AboutDlg, EnterAndOkClose)
{
    CAboutDlg dialog;
    dialog.show();
    auto* ok = static_cast<QPushButton*>(dialog.Control(CAboutDlg::IDOK));
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The key press has hidden the dialog, so it is shown again to see the click close it.
    dialog.show();
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
