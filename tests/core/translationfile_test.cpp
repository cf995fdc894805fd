// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include "core/storedtexts.h"
#include "text/ciphertext.h"

namespace
{

struct ST_MESSAGE
{
    QString strContext;
    QString strSource;
    QString strTranslation;
    bool bFinished = true;
};

std::vector<ST_MESSAGE> ReadMessages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<ST_MESSAGE> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"message")
            messages.push_back({context, {}, {}, true});
        else if (xml.name() == u"source" && !messages.empty())
            messages.back().strSource = xml.readElementText();
        else if (xml.name() == u"translation" && !messages.empty())
        {
            messages.back().bFinished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            messages.back().strTranslation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QStringList Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

bool HasChineseCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Han; });
}

// The language menu names each language in its own words, whatever the
// window speaks; a section of a settings file keeps its name, which the
// user types. Those are the only Chinese an English text may hold.
bool MayHoldChinese(const ST_MESSAGE& message)
{
    if (message.strSource == u"中文" || message.strSource == u"界面语言 / Language")
        return true;
    static const QRegularExpression section(QStringLiteral("\\[[^\\]]*\\]"));
    return !HasChineseCharacter(QString(message.strTranslation).remove(section));
}

// Every text of the English files, the one lupdate keeps and the one of the
// stored texts, is translated, keeps the placeholders and the keyboard
// mnemonic of its source, and reads without Chinese.
TEST(TranslationFile, EveryTextHasAWholeEnglishTranslation)
{
    for (const char* path : {KESTROW_TS_FILE, KESTROW_STORED_TS_FILE})
    {
        const std::vector<ST_MESSAGE> messages = ReadMessages(QString::fromUtf8(path));
        ASSERT_FALSE(messages.empty()) << path;
        for (const ST_MESSAGE& message : messages)
        {
            const std::string where = (message.strContext + u' ' + message.strSource).toStdString();
            EXPECT_TRUE(message.bFinished) << where;
            EXPECT_FALSE(message.strTranslation.isEmpty()) << where;
            EXPECT_EQ(Placeholders(message.strTranslation), Placeholders(message.strSource))
                << where;
            EXPECT_EQ(message.strTranslation.count(u'&') > 0, message.strSource.count(u'&') > 0)
                << where;
            EXPECT_TRUE(MayHoldChinese(message)) << where;
        }
    }
}

// Every enciphered text the user reads has its English in the built-in
// translation, looked up by its plain text as the program does.
TEST(TranslationFile, EveryStoredTextTheUserReadsHasItsEnglish)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/kestrow_stored_en.qm")));
    for (const QStringView stored :
         {kStoredAddressMessage, kStoredCompanyNameMessage, kStoredStartupNotice,
          kStoredNoSelectionMessage, kStoredAboutText, kStoredSplashText, kStoredUpdateNotice,
          kStoredServiceLine})
    {
        const QString plain = CipherText(stored, CIPHER_DECIPHER);
        const QString shown = english.translate("StoredTexts", plain.toUtf8().constData());
        EXPECT_FALSE(shown.isEmpty()) << plain.toStdString();
        EXPECT_FALSE(HasChineseCharacter(shown)) << plain.toStdString();
    }
}

} // namespace
