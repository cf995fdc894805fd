// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/pagereading.h"

#include <gtest/gtest.h>

#include "core/controlids.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "tests/support/recordingport.h"

namespace
{

// The status line tells a slower pace in whole seconds, rounded up, once.
TEST(TellSlowerPace, TellsTheNewGapOnceInWholeSeconds)
{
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
        SetHostPace(pace);
        RecordingPort port;
        TellSlowerPace(port);
        EXPECT_TRUE(port.TextHistory(IDC_STATE2).isEmpty());
        SharedHostPacing()->MetCheck(host);
        TellSlowerPace(port);
        TellSlowerPace(port);
        EXPECT_EQ(port.TextHistory(IDC_STATE2), QStringList{QString::fromUtf16(c.told)});
    }
    SetHostPace({});
}

} // namespace
