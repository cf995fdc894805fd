// SPDX-License-Identifier: GPL-3.0-or-later

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include "app/mygridctrl.h"
#include "app/vantreldlg.h"
#include "core/controlids.h"
#include "core/listrecord.h"
#include "core/uitranslation.h"
#include "list/gridrows.h"
#include "net/netenvironment.h"
#include "settings/softdata.h"
#include "tests/app/dialoglayoutcheck.h"
#include "tests/app/smalldialogs.h"
#include "tests/app/userfonts.h"
#include "tests/support/serveuntil.h"

// Names the language in the tests' names and messages.
static void PrintTo(UiLanguage language, std::ostream* os)
{
    *os << UiLanguageName(language).toStdString();
}

namespace
{

// The texts that change while the program runs; every other label, button,
// check box and link has a fixed caption.
bool HasFixedCaption(const QWidget* control, const CVantrelDlg& window)
{
    for (const int id : {IDC_STATE1, IDC_STATE2, IDC_NOTICE, IDC_SERVICE})
    {
        if (window.Control(id) == control)
            return false;
    }
    return qobject_cast<const QLabel*>(control) != nullptr ||
           qobject_cast<const QAbstractButton*>(control) != nullptr;
}

// Each test runs in each language the window speaks.
class WindowLocale : public testing::TestWithParam<UiLanguage>
{
};

INSTANTIATE_TEST_SUITE_P(Languages, WindowLocale,
                         testing::Values(UiLanguage::Chinese, UiLanguage::English),
                         [](const testing::TestParamInfo<UiLanguage>& info)
                         { return UiLanguageName(info.param).toStdString(); });

// The main window in each of the users' fonts: every caption whole, every
// control inside the window, the row above the grid inside the frame of the
// album list, and the grid's columns all in view beside its vertical scroll
// bar, with no horizontal scroll bar hiding "备注".
TEST_P(WindowLocale, EveryControlIsWholeInTheUsersFonts)
{
    const CUiTranslation translation(GetParam());
    for (const ST_USERFONT& userFont : kUserFonts)
    {
        const std::string name =
            std::string(userFont.family) + " " + std::to_string(userFont.nPointSize);
        if (!CScopedAppFont::IsInstalled(userFont))
        {
            ADD_FAILURE() << name << " is not installed";
            continue;
        }
        const CScopedAppFont scopedFont(userFont);
        QTemporaryDir dir;
        const QString appDir = dir.path() + QLatin1Char('/');
        InitNetwork(appDir);
        CVantrelDlg window;
        window.m_showMessage = [](const QString&) {};
        window.OnInitDialog(dir.path());
        ASSERT_TRUE(ServeUntil([&window] { return window.Core().m_bReady == 1; })) << name;

        for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        {
            if (!control->isVisibleTo(&window))
                continue;
            const std::string caption =
                name + ": " + control->property("text").toString().toStdString();
            EXPECT_TRUE(window.rect().contains(control->geometry())) << caption;
            if (HasFixedCaption(control, window))
            {
                EXPECT_TRUE(ShowsWholeCaption(control)) << caption;
            }
        }
        // The job buttons' captions while the jobs run.
        window.SetControlText(IDC_GETLIST, QCoreApplication::translate("ListJob", "终止获取"));
        window.SetControlText(IDC_DOWNLOAD, QCoreApplication::translate("DownJob", "终止下载"));
        for (const int id : {IDC_GETLIST, IDC_DOWNLOAD})
        {
            EXPECT_TRUE(ShowsWholeCaption(window.Control(id))) << name << " " << id;
        }

        const QRect album = window.Control(IDC_ALBUMBOX)->geometry();
        const int row[] = {IDC_EXPORT, IDC_FILTER, IDC_FIND, IDC_PREVIEW, IDC_SELECTALL};
        for (size_t i = 0; i + 1 < std::size(row); ++i)
        {
            EXPECT_LT(window.Control(row[i])->geometry().right(),
                      window.Control(row[i + 1])->geometry().left())
                << name << " " << row[i];
        }
        for (const int id : row)
        {
            const QRect control = window.Control(id)->geometry();
            EXPECT_LT(control.right(),
                      album.right() - window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth))
                << name << " " << id;
        }

        CVantrelCore& core = window.Core();
        for (int i = 0; i < 60; ++i)
        {
            ST_PERLISTRECORD record;
            record.strTitle = QStringLiteral("毛线帽子");
            record.nPicCount = 5;
            AddListRecord(core.m_itemList, record);
        }
        window.ResetGrid();
        RefillGrid(core);
        window.AutoSizeGridRows();
        const CMyGridCtrl& grid = window.Grid();
        // The view lays its items out a moment later.
        EXPECT_TRUE(ServeUntil([&grid] { return grid.verticalScrollBar()->isVisible(); })) << name;
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << name;
    }
}

// The status lines show the texts the jobs write together whole, in each of
// the users' fonts: the phase line takes the room its text needs and the
// detail line follows it, both inside the window.
TEST_P(WindowLocale, TheStatusLinesShowTheJobsTextsWhole)
{
    const CUiTranslation translation(GetParam());
    const auto text = [](const char* context, const char* source)
    { return QCoreApplication::translate(context, source); };
    const struct Pair
    {
        QString phase;
        QString detail;
    } pairs[] = {
        {text("ListJob", "正在获取相册列表，请稍等..."),
         text("ListJob", "https网址需在<设置>菜单中勾选“读取新版页面”（命令行用 --today）后读取")},
        {text("ListJob", "获取相册列表完成，共%1个").arg(9999),
         text("PageReading", "访问过于频繁，%1秒后继续").arg(900)},
        {text("DownJob", "正在下载第%1/%2个图集").arg(9999).arg(9999),
         text("DownPool", "已下载%1/%2......").arg(999).arg(999)},
        {text("DownJob", "下载完毕"), QString()},
    };
    for (const ST_USERFONT& userFont : kUserFonts)
    {
        const CScopedAppFont scopedFont(userFont);
        QTemporaryDir dir;
        InitNetwork(dir.path() + QLatin1Char('/'));
        CVantrelDlg window;
        window.m_showMessage = [](const QString&) {};
        window.OnInitDialog(dir.path());
        ASSERT_TRUE(ServeUntil([&window] { return window.Core().m_bReady == 1; }));
        for (const Pair& pair : pairs)
        {
            window.SetControlText(IDC_STATE1, pair.phase);
            window.SetControlText(IDC_STATE2, pair.detail);
            const std::string name = std::string(userFont.family) + " " +
                                     std::to_string(userFont.nPointSize) + ": " +
                                     pair.phase.toStdString() + " | " + pair.detail.toStdString();
            const QWidget* phase = window.Control(IDC_STATE1);
            const QWidget* detail = window.Control(IDC_STATE2);
            EXPECT_TRUE(ShowsWholeCaption(phase)) << name;
            EXPECT_TRUE(ShowsWholeCaption(detail)) << name;
            EXPECT_LT(phase->geometry().right(), detail->geometry().left()) << name;
            EXPECT_TRUE(window.rect().contains(detail->geometry())) << name;
        }
    }
}

// The size of the main window as it starts, in the font of the application.
QSize StartedWindowSize()
{
    QTemporaryDir dir;
    InitNetwork(dir.path() + QLatin1Char('/'));
    CVantrelDlg window;
    window.m_showMessage = [](const QString&) {};
    window.OnInitDialog(dir.path());
    EXPECT_TRUE(ServeUntil([&window] { return window.Core().m_bReady == 1; }));
    return window.size();
}

// In English the window keeps the layout it has in Chinese, in each of the
// users' fonts. An English word takes more room than its Chinese: the window
// may widen a little to keep every caption whole ("Download" on its button
// does), by no more than a tenth, and keeps its height.
TEST(WindowLanguages, EnglishKeepsTheWindowsLayout)
{
    for (const ST_USERFONT& userFont : kUserFonts)
    {
        const CScopedAppFont scopedFont(userFont);
        QSize chinese;
        {
            const CUiTranslation translation(UiLanguage::Chinese);
            chinese = StartedWindowSize();
        }
        const CUiTranslation translation(UiLanguage::English);
        const QSize english = StartedWindowSize();
        EXPECT_GE(english.width(), chinese.width() * 9 / 10)
            << userFont.family << " " << userFont.nPointSize;
        EXPECT_LE(english.width(), chinese.width() * 11 / 10)
            << userFont.family << " " << userFont.nPointSize;
        EXPECT_NEAR(english.height(), chinese.height(), 1)
            << userFont.family << " " << userFont.nPointSize;
    }
}

// The option dialogs, the About box and the find window in each of the
// users' fonts: every caption whole, nothing outside the dialog, no control
// over another.
TEST_P(WindowLocale, DialogsShowWholeInTheUsersFonts)
{
    const CUiTranslation translation(GetParam());
    const auto dialogs = SmallDialogMakers();
    for (const ST_USERFONT& userFont : kUserFonts)
    {
        const CScopedAppFont scopedFont(userFont);
        for (const auto& make : dialogs)
        {
            const std::unique_ptr<QDialog> dialog = make();
            SCOPED_TRACE(std::string(userFont.family) + " " + std::to_string(userFont.nPointSize) +
                         " " + dialog->windowTitle().toStdString());
            ExpectCaptionsFitWithoutOverlap(*dialog);
        }
    }
}

} // namespace
