// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/ini.h"

#include <QFile>

#include "text/codepage.h"
#include "text/decimal.h"

namespace
{

// An INI file larger than this is not a settings file the user wrote.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;
constexpr qsizetype kNumberChars = 64;

// One pair of quotes around the whole value, double or single, is dropped;
// the text inside keeps its blanks.
QString DropQuotes(QString value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

CIni::CIni(QString strPath) : m_strPath(std::move(strPath)) {}

QString CIni::DecodeFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return BytesToWide(bytes.sliced(3), CP_UTF8);
    if (bytes.startsWith("\xFF\xFE"))
    {
        const QByteArrayView body = bytes.sliced(2);
        QString text(body.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
        {
            const auto low = static_cast<unsigned char>(body[2 * i]);
            const auto high = static_cast<unsigned char>(body[2 * i + 1]);
            text[i] = QChar(static_cast<char16_t>(low | (high << 8)));
        }
        return text;
    }
    return BytesToWide(bytes, IsWellFormedUtf8(bytes) ? CP_UTF8 : CP_GBK);
}

void CIni::Load()
{
    m_bLoaded = true;
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeFile(file.read(qMin(file.size(), kMaxIniBytes)));
    for (QStringView line : QStringView(text).tokenize(u'\n'))
    {
        line = line.trimmed();
        if (line.startsWith(u'['))
        {
            const qsizetype close = line.indexOf(u']');
            const QStringView name = close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
            m_sections.push_back({name.trimmed().toString(), {}});
            continue;
        }
        // Lines before the first section, comments and lines without "=" hold no value.
        if (m_sections.empty() || line.startsWith(u';'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        m_sections.back().keys.emplace_back(line.left(equals).trimmed().toString(),
                                            line.sliced(equals + 1).trimmed().toString());
    }
}

std::optional<QString> CIni::Find(QStringView section, QStringView key)
{
    if (!m_bLoaded)
        Load();
    // Only the first section of a name counts, and in it the first key.
    for (const Section& candidate : m_sections)
    {
        if (candidate.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto& [name, value] : candidate.keys)
        {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString CIni::GetString(QStringView section, QStringView key, const QString& strDefault)
{
    if (section.isEmpty() || key.isEmpty())
        return strDefault;
    const std::optional<QString> value = Find(section, key);
    return value ? DropQuotes(*value) : strDefault;
}

std::uint32_t CIni::GetInt(QStringView section, QStringView key, std::uint32_t nDefault)
{
    const QString value = GetString(section, key).left(kNumberChars);
    if (value.isEmpty())
        return nDefault;
    return ::ParseUnsigned(value);
}
