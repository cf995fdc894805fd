// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qttranslations.h"

#include <gtest/gtest.h>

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

// Qt's standard buttons read in Chinese while the translation lives, and in
// Qt's English again once it is gone.
TEST(QtTranslations, StandardButtonsReadChineseWhileInstalled)
{
    const struct
    {
        QMessageBox::StandardButton button;
        const char16_t* chinese;
        const char* english;
    } cases[] = {
        {QMessageBox::Ok, u"确定", "OK"},
        {QMessageBox::Cancel, u"取消", "Cancel"},
        {QMessageBox::Yes, u"是(&Y)", "&Yes"},
        {QMessageBox::No, u"否(&N)", "&No"},
    };
    {
        const std::unique_ptr<QTranslator> translations = InstallQtTranslations();
        ASSERT_NE(translations, nullptr);
        for (const auto& c : cases)
            EXPECT_EQ(ButtonText(c.button), QString::fromUtf16(c.chinese)) << c.english;
    }
    for (const auto& c : cases)
        EXPECT_EQ(ButtonText(c.button), QString::fromUtf8(c.english)) << c.english;
}

} // namespace
