// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/uilanguage.h"

#include <gtest/gtest.h>

namespace
{

// The command line wins over the environment, which wins over the stored
// choice; a name that is not a language is passed over.
TEST(UiLanguage, TheCommandLineThenTheEnvironmentThenTheStoredChoice)
{
    constexpr auto zh = UiLanguage::Chinese;
    constexpr auto en = UiLanguage::English;
    const struct
    {
        std::optional<UiLanguage> commandLine;
        const char* environment;
        UiLanguage stored;
        UiLanguage chosen;
    } cases[] = {
        {std::nullopt, "", zh, zh},      {std::nullopt, "", en, en},   {std::nullopt, "en", zh, en},
        {std::nullopt, " EN ", zh, en},  {std::nullopt, "zh", en, zh}, {std::nullopt, "fr", en, en},
        {std::nullopt, "en_US", zh, zh}, {zh, "en", en, zh},           {en, "zh", zh, en},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseUiLanguage(c.commandLine, QString::fromUtf8(c.environment), c.stored),
                  c.chosen)
            << c.environment;
}

TEST(UiLanguage, NamesReadBack)
{
    for (const UiLanguage language : {UiLanguage::Chinese, UiLanguage::English})
        EXPECT_EQ(UiLanguageNamed(UiLanguageName(language)), language);
    EXPECT_EQ(UiLanguageNamed(u"中文"), std::nullopt);
}

} // namespace
