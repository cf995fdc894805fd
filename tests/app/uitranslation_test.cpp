// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/uitranslation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace
{

QString ButtonText(QMessageBox::StandardButton which)
{
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text();
}

struct ST_BUTTONCASE
{
    QMessageBox::StandardButton button;
    const char* chinese;
    const char* english;
};

constexpr ST_BUTTONCASE kButtons[] = {
    {QMessageBox::Ok, "确定", "OK"},
    {QMessageBox::Cancel, "取消", "Cancel"},
    {QMessageBox::Yes, "是(&Y)", "&Yes"},
    {QMessageBox::No, "否(&N)", "&No"},
};

// In Chinese, Qt's standard buttons read Chinese while the translation
// lives, and Qt's English again once it is gone.
TEST(UiTranslation, ChineseGivesQtsStandardButtonsInChinese)
{
    {
        const CUiTranslation translation(UiLanguage::Chinese);
        ASSERT_TRUE(translation.Installed());
        EXPECT_EQ(CurrentUiLanguage(), UiLanguage::Chinese);
        for (const ST_BUTTONCASE& c : kButtons)
            EXPECT_EQ(ButtonText(c.button), QString::fromUtf8(c.chinese)) << c.english;
    }
    for (const ST_BUTTONCASE& c : kButtons)
        EXPECT_EQ(ButtonText(c.button), QString::fromUtf8(c.english)) << c.english;
}

// In English the program's own texts read English and Qt's buttons keep
// Qt's English; the program speaks Chinese again once the translation goes.
TEST(UiTranslation, EnglishTranslatesTheProgramsTextsForItsLifetime)
{
    const char* context = "DownReport";
    const char* source = "下载完毕";
    {
        const CUiTranslation translation(UiLanguage::English);
        ASSERT_TRUE(translation.Installed());
        EXPECT_EQ(CurrentUiLanguage(), UiLanguage::English);
        EXPECT_EQ(QCoreApplication::translate(context, source),
                  QStringLiteral("Download complete"));
        for (const ST_BUTTONCASE& c : kButtons)
            EXPECT_EQ(ButtonText(c.button), QString::fromUtf8(c.english)) << c.english;
    }
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::Chinese);
    EXPECT_EQ(QCoreApplication::translate(context, source), QString::fromUtf8(source));
}

} // namespace
