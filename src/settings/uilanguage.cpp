// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/uilanguage.h"

std::optional<UiLanguage> UiLanguageNamed(QStringView name)
{
    const QString trimmed = name.trimmed().toString().toLower();
    if (trimmed == u"zh")
        return UiLanguage::Chinese;
    if (trimmed == u"en")
        return UiLanguage::English;
    return std::nullopt;
}

QString UiLanguageName(UiLanguage language)
{
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

UiLanguage ChooseUiLanguage(std::optional<UiLanguage> commandLine, const QString& environment,
                            UiLanguage stored)
{
    if (commandLine)
        return *commandLine;
    return UiLanguageNamed(environment).value_or(stored);
}
