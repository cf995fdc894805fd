// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/uitranslation.h"

#include <atomic>

#include <QCoreApplication>
#include <QLibraryInfo>

namespace
{

std::atomic<UiLanguage> g_currentLanguage{UiLanguage::Chinese};

// The program's English texts, those of its sources and its stored ones,
// are built into it; Qt's Chinese ones come with the system's Qt.
std::vector<std::unique_ptr<QTranslator>> LoadTexts(UiLanguage language)
{
    std::vector<std::unique_ptr<QTranslator>> installed;
    // Texts are translated through the application object; a program part
    // run without one (a test) keeps the Chinese texts.
    if (QCoreApplication::instance() == nullptr)
        return installed;
    const auto install = [&installed](const QString& name, const QString& folder)
    {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
    };
    if (language == UiLanguage::English)
    {
        install(QStringLiteral("kestrow_en"), QStringLiteral(":/i18n"));
        install(QStringLiteral("kestrow_stored_en"), QStringLiteral(":/i18n"));
    }
    else
        install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return installed;
}

} // namespace

CUiTranslation::CUiTranslation(UiLanguage language)
    : m_translators(LoadTexts(language)), m_previous(g_currentLanguage.exchange(language))
{
}

CUiTranslation::~CUiTranslation()
{
    for (const std::unique_ptr<QTranslator>& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    g_currentLanguage = m_previous;
}

UiLanguage CurrentUiLanguage()
{
    return g_currentLanguage;
}

QString BrowserLanguageTag(UiLanguage language)
{
    return language == UiLanguage::English ? QStringLiteral("en-US") : QStringLiteral("zh-CN");
}
