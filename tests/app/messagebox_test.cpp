// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/messagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>

#include "tests/app/messageboxwatch.h"

namespace
{

// The width a caption bar needs for the whole caption: the caption in bold,
// beside the window's icon and the three buttons of a common window manager
// (openbox), each about as wide as the bar is high.
int CaptionBarWidth(const QString& caption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + 6;
    return metrics.horizontalAdvance(caption) + 4 * barHeight;
}

// Each box carries its owner's caption, belongs to its owner and is wide
// enough to show the caption whole, however short its text.
TEST(MessageBox, BelongsToItsOwnerAndShowsItsWholeCaption)
{
    const struct
    {
        const char* caption;
        const char* text;
        bool bQuestion;
    } cases[] = {
        {"Kestrow", "参数错误", false},
        {"Kestrow", "正在下载，确定要停止并退出吗？", true},
        {"设置", "参数错误", false},
        {"相册搜索", "关键字不能为空", false},
    };
    for (const auto& c : cases)
    {
        QDialog owner;
        owner.setWindowTitle(QString::fromUtf8(c.caption));
        owner.show();
        const QString text = QString::fromUtf8(c.text);
        bool answer = false;
        const std::optional<ST_SHOWNBOX> box = AnswerMessageBox(
            [&]
            {
                if (c.bQuestion)
                    answer = AskQuestionBox(owner, text);
                else
                    ShowMessageBox(owner, text);
            });
        ASSERT_TRUE(box.has_value()) << c.text;
        EXPECT_EQ(box->owner, &owner) << c.text;
        EXPECT_EQ(box->strCaption, owner.windowTitle()) << c.text;
        EXPECT_EQ(box->strText, text) << c.text;
        EXPECT_GE(box->nWidth, CaptionBarWidth(owner.windowTitle())) << c.text;
        // The default answer of a question is yes.
        EXPECT_EQ(answer, c.bQuestion) << c.text;
    }
}

} // namespace
