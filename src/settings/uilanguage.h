// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QString>

// The language the window, its dialogs and the headless messages speak.
// Chinese is the program's own; English comes from its translation.
enum class UiLanguage
{
    Chinese,
    English,
};

// The language a name stands for: "zh" or "en", in any case; empty for any
// other name.
std::optional<UiLanguage> UiLanguageNamed(QStringView name);

// The name of a language, as the command line and kestrow.ini write it.
QString UiLanguageName(UiLanguage language);

// The language of this run: the command line's choice, else that of the
// environment (KESTROW_LANG) when it names a language, else the stored one.
UiLanguage ChooseUiLanguage(std::optional<UiLanguage> commandLine, const QString& environment,
                            UiLanguage stored);
