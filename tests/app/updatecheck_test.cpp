// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/updatecheck.h"

#include <gtest/gtest.h>

#include "core/versiontext.h"

namespace
{

// Checks that an announced version is newer only if its text, cut at the remark and with the label
// in front, sorts after the program's own. Characters decide, so a shorter text with the same
// start is older.
TEST(UpdateCheck, AnnouncedVersionsCompareAsTextAgainstTheOwn)
{
    const struct
    {
        const char* announced;
        bool newer;
    } cases[] = {
        {"14.12.07.02", true},
        {"14.12.08", true},
        {"9.0", true}, // text, not numbers: "9" sorts after "1"
        {"15", true},
        {"14.12.07.01", false},
        {"14.12.06.99", false},
        {"14.12.07.01#any remark", false},
        {"14.12.07.02#remark", true},
        {"14.12.07.01 ", true}, // longer with the same start
        {"14.12.07.0", false},
        {"#14.12.08", false}, // all remark: "版本号：" alone
        {"", false},
    };
    for (const auto& c : cases)
    {
        const QString text = AnnouncedVersionText(QString::fromUtf8(c.announced));
        EXPECT_EQ(IsNewerVersion(text, kVersionText.toString()), c.newer) << c.announced;
    }
    // The first "#" ends the version: a second one is just part of the remark.
    EXPECT_EQ(AnnouncedVersionText(QStringLiteral("14.12.08#note#more")),
              QStringLiteral("版本号：14.12.08"));
}

} // namespace
