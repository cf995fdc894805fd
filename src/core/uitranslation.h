// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <vector>

#include <QTranslator>

#include "settings/uilanguage.h"

// Makes the program speak a language for as long as the object lives: in
// English the program's own texts come from its English translation; in
// Chinese, the program's own language, Qt's standard texts (buttons, file
// and message dialogs) come from Qt's Chinese translation, so that they read
// like the rest of the window. Where Qt's Chinese translation is missing on
// the system, those texts stay Qt's English.
class CUiTranslation
{
public:
    explicit CUiTranslation(UiLanguage language);
    ~CUiTranslation();
    CUiTranslation(const CUiTranslation&) = delete;
    CUiTranslation& operator=(const CUiTranslation&) = delete;

    // Whether the texts of the language were found and installed.
    bool Installed() const { return !m_translators.empty(); }

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    UiLanguage m_previous;
};

// The language the program speaks now: the one of the newest living
// CUiTranslation, Chinese when there is none. Read from any thread.
UiLanguage CurrentUiLanguage();

// A text of the sources in a language, whichever the program speaks now: the
// Chinese source itself, or its English translation (the source when it has
// none).
QString TextInLanguage(UiLanguage language, const char* context, const char* source);

// The language as a browser names it to sites and to its own pages:
// "zh-CN" or "en-US".
QString BrowserLanguageTag(UiLanguage language);
