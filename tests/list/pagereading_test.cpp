// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/pagereading.h"

#include <gtest/gtest.h>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "tests/support/recordingport.h"
#include "text/pageforms.h"

namespace
{

// The status line tells a slower pace in whole seconds, rounded up, once.
TEST(TellSlowerPace, TellsTheNewGapOnceInWholeSeconds)
{
    // Meeting a check doubles the gap: 1500 ms becomes 3000 and is told as 3 seconds. 1200 ms
    // becomes 2400, which is no whole number of seconds and is told as 3, not 2.
    const struct
    {
        int gapMs;
        const char16_t* told;
    } cases[] = {
        {1500, u"已放慢访问速度：每3秒一次"},
        {3000, u"已放慢访问速度：每6秒一次"},
        {6000, u"已放慢访问速度：每12秒一次"},
        {1200, u"已放慢访问速度：每3秒一次"},
    };
    const QString host = QStringLiteral("h5api.m.taobao.com");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gapMs);
        ST_PACE pace;
        pace.gap = std::chrono::milliseconds(c.gapMs);
        // Every case uses the same host, so the new pace must replace the one the last case ended
        // with; otherwise 1200 could not lead to 3 seconds after a case that reached 12.
        SetHostPace(pace);
        RecordingPort port;
        // No check has been met yet, so there is nothing to tell.
        TellSlowerPace(port);
        EXPECT_TRUE(port.TextHistory(IDC_STATE2).isEmpty());
        SharedHostPacing()->MetCheck(host);
        TellSlowerPace(port);
        // The repeated call must stay silent, which leaves a single entry in the history.
        TellSlowerPace(port);
        EXPECT_EQ(port.TextHistory(IDC_STATE2), QStringList{QString::fromUtf16(c.told)});
    }
    // The pacing is shared by the whole process, so the default values are put back for later
    // tests.
    SetHostPace({});
}

// A page sent on to a check page keeps that page for the login window only
// when it is one of the sites' own; else the page asked for stands for it.
TEST(TellPageGate, KeepsTheCheckPageOnlyWhenItIsTheSitesOwn)
{
    const QString asked = QStringLiteral("https://shop9.taobao.com/?search=y&viewType=grid");
    const struct
    {
        // The third address differs from the first only in being http. The last two carry a site's
        // name at the front of another host or in the query, which does not count.
        const char* finalAddress;
        QString kept;
    } cases[] = {
        {"https://shop9.taobao.com/_____tmd_____/punish?x5step=1",
         QStringLiteral("https://shop9.taobao.com/_____tmd_____/punish?x5step=1")},
        {"https://punish.taobao.com/punish?x5secdata=c",
         QStringLiteral("https://punish.taobao.com/punish?x5secdata=c")},
        {"http://shop9.taobao.com/_____tmd_____/punish?x5step=1", asked},
        {"https://taobao.com.evil.example/_____tmd_____/punish", asked},
        {"https://evil.example/?r=https://punish.taobao.com/", asked},
    };
    const CPageForms today(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.finalAddress);
        // A new port and core for each case, so neither a message nor a check address carries
        // over.
        RecordingPort port;
        CVantrelCore core(port);
        const QString finalAddress = QString::fromUtf8(c.finalAddress);
        const QString page = QStringLiteral("<div id=\"nc_1_n1z\"></div>");
        EXPECT_TRUE(TellPageGate(today, core, finalAddress, page, asked));
        EXPECT_EQ(core.m_strCheckAddress.Get(), c.kept);
        EXPECT_EQ(port.Messages(),
                  QStringList{QStringLiteral("需要验证，请在登录窗口中打开该页面")});
    }
    SetHostPace({});
}

} // namespace
