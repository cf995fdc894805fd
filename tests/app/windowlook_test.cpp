// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include "tests/app/windowtestfixture.h"

namespace
{

// Every check box and link shows its whole caption in this font, keeps at
// least its laid-out width, and stays inside the window without covering
// its neighbour on the right.
TEST_F(WindowTest, CheckBoxesAndLinksShowTheirWholeCaptions)
{
    const std::vector<std::vector<int>> rows = {
        {IDC_RATING1, IDC_RATING2, IDC_RATING3, IDC_EXPORT, IDC_FILTER, IDC_FIND, IDC_PREVIEW,
         IDC_SELECTALL},
        {IDC_UPDATELINK, IDC_MAKERLINK},
    };
    for (const std::vector<int>& row : rows)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            const QWidget* control = m_window.Control(row[i]);
            EXPECT_GE(control->width(), control->sizeHint().width()) << row[i];
            EXPECT_LE(control->geometry().right(), m_window.width() - 1) << row[i];
            if (i + 1 < row.size())
            {
                EXPECT_LT(control->geometry().right(),
                          m_window.Control(row[i + 1])->geometry().left())
                    << row[i];
            }
        }
    }
    // The maker's link was laid out far wider than its caption.
    const QWidget* maker = m_window.Control(IDC_MAKERLINK);
    EXPECT_GT(maker->width(), maker->sizeHint().width() + 50);
}

// True when some pixel of the control is clearly coloured rather than grey.
bool ShowsColour(QWidget* control)
{
    const QImage image = control->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.blue() - pixel.red() > 60)
                return true;
        }
    }
    return false;
}

TEST_F(WindowWithHomePageTest, DisabledLinksShowGreyed)
{
    for (const int id : {IDC_EXPORT, IDC_FILTER, IDC_FIND, IDC_MAKERLINK})
    {
        QWidget* link = m_window.Control(id);
        EXPECT_TRUE(ShowsColour(link)) << id;
        m_window.EnableControl(id, false);
        EXPECT_FALSE(ShowsColour(link)) << id;
        EXPECT_FALSE(static_cast<QLabel*>(link)->text().isEmpty()) << id;
        m_window.EnableControl(id, true);
        EXPECT_TRUE(ShowsColour(link)) << id;
    }
}

} // namespace
