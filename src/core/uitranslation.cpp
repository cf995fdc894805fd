// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/uitranslation.h"

#include <atomic>

#include <QCoreApplication>
#include <QLibraryInfo>

namespace
{

std::atomic<UiLanguage> g_currentLanguage{UiLanguage::Chinese};

// Where the program's English texts of its sources lie among its resources.
const QString kEnglishTexts = QStringLiteral("kestrow_en");
const QString kTextsFolder = QStringLiteral(":/i18n");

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
        install(kEnglishTexts, kTextsFolder);
        install(QStringLiteral("kestrow_stored_en"), kTextsFolder);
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

QString TextInLanguage(UiLanguage language, const char* context, const char* source)
{
    if (language == UiLanguage::English)
    {
        QTranslator english;
        if (english.load(kEnglishTexts, kTextsFolder))
        {
            if (const QString text = english.translate(context, source); !text.isEmpty())
                return text;
        }
    }
    return QString::fromUtf8(source);
}

QString BrowserLanguageTag(UiLanguage language)
{
    return language == UiLanguage::English ? QStringLiteral("en-US") : QStringLiteral("zh-CN");
}
