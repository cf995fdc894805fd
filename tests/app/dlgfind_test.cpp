// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgfind.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "app/dialogunits.h"
#include "tests/app/dialoglayoutcheck.h"

namespace
{

using Dlg = CDlgFind;

TEST(DlgFind, IsASmallWindowWithoutTitleBar)
{
    CDlgFind dialog;
    dialog.show();
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.size(), DialogUnitsToPixels(dialog.font(), 0, 0, 130, 71).size());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    ExpectCaptionsFitWithoutOverlap(dialog);
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("相册搜索"));
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.Control(Dlg::IDC_NEXT))->isDefault());
    EXPECT_EQ(dialog.Control(Dlg::IDC_CLOSE)->property("text").toString(), QStringLiteral("×"));
    EXPECT_EQ(dialog.Control(Dlg::IDC_PREVIOUS)->property("text").toString(),
              QStringLiteral("上一个"));
}

TEST(DlgFind, EachModeShowsItsControls)
{
    CDlgFind dialog;
    dialog.show();
    for (const bool findMode : {true, false, true})
    {
        dialog.SetFindMode(findMode);
        for (const int id : {Dlg::IDC_MATCHCASE, Dlg::IDC_WHOLEWORD, Dlg::IDC_PREVIOUS})
            EXPECT_EQ(dialog.Control(id)->isVisible(), findMode) << id << findMode;
        for (const int id : {Dlg::IDC_KEYWORD, Dlg::IDC_NEXT, Dlg::IDC_CLOSE})
            EXPECT_TRUE(dialog.Control(id)->isVisible()) << id << findMode;
        EXPECT_EQ(dialog.Control(Dlg::IDC_NEXT)->property("text").toString(),
                  findMode ? QStringLiteral("下一个") : QStringLiteral("筛选"));
    }
}

// The filter window is named for what it does, and without the search
// options it has no room for them: its button follows the keyword as the
// options do in the find window, and the window ends as far below it.
TEST(DlgFind, TheFilterWindowIsNamedForItAndLeavesNoGap)
{
    CDlgFind find;
    find.show();
    CDlgFind filter;
    filter.SetFindMode(false);
    filter.show();
    EXPECT_EQ(filter.windowTitle(), QStringLiteral("相册筛选"));
    EXPECT_EQ(filter.findChild<QLabel*>()->text(), QStringLiteral("相册筛选"));
    EXPECT_EQ(find.findChild<QLabel*>()->text(), QStringLiteral("相册搜索"));
    const auto below = [](const CDlgFind& dialog, int upper, int lower)
    { return dialog.Control(lower)->y() - dialog.Control(upper)->geometry().bottom(); };
    EXPECT_EQ(below(filter, Dlg::IDC_KEYWORD, Dlg::IDC_NEXT),
              below(find, Dlg::IDC_KEYWORD, Dlg::IDC_MATCHCASE));
    const auto margin = [](const CDlgFind& dialog)
    { return dialog.height() - dialog.Control(Dlg::IDC_NEXT)->geometry().bottom(); };
    EXPECT_EQ(margin(filter), margin(find));
    EXPECT_EQ(filter.width(), find.width());
    ExpectCaptionsFitWithoutOverlap(filter);
}

TEST(DlgFind, FilterKeepsTheTrimmedKeywordOrCancels)
{
    const struct Case
    {
        int button;
        int result;
        const char* keyword; // kept by the dialog
    } cases[] = {
        {Dlg::IDC_NEXT, QDialog::Accepted, "abc d"},
        {Dlg::IDC_CLOSE, QDialog::Rejected, ""},
    };
    for (const Case& c : cases)
    {
        CDlgFind dialog;
        dialog.SetFindMode(false);
        dialog.show();
        static_cast<QLineEdit*>(dialog.Control(Dlg::IDC_KEYWORD))
            ->setText(QStringLiteral("  abc d \t"));
        static_cast<QAbstractButton*>(dialog.Control(c.button))->click();
        EXPECT_EQ(dialog.result(), c.result) << c.button;
        EXPECT_FALSE(dialog.isVisible()) << c.button;
        EXPECT_EQ(dialog.Keyword(), QString::fromUtf8(c.keyword)) << c.button;
    }
}

// A left button held down on a free spot of the window, the title line
// included, drags the window along; the right button does not.
TEST(DlgFind, TheLeftButtonDragsTheWindowByItsSurface)
{
    CDlgFind dialog;
    dialog.show();
    dialog.move(100, 100);
    const auto drag = [&dialog](QWidget* spot, Qt::MouseButton button, QPoint by)
    {
        const QPointF local(4, 4);
        const QPointF global = spot->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(spot, &press);
        QMouseEvent move(QEvent::MouseMove, local + by, global + by, Qt::NoButton, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(spot, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local + by, global + by, button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(spot, &release);
    };
    drag(&dialog, Qt::LeftButton, QPoint(30, 20));
    EXPECT_EQ(dialog.pos(), QPoint(130, 120));
    drag(dialog.findChild<QLabel*>(), Qt::LeftButton, QPoint(-50, 5));
    EXPECT_EQ(dialog.pos(), QPoint(80, 125));
    drag(&dialog, Qt::RightButton, QPoint(30, 20));
    EXPECT_EQ(dialog.pos(), QPoint(80, 125));
}

} // namespace
