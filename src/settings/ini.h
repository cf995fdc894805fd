// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringView>

// Reads values from an INI file the way the classic Windows profile reader
// does: section and key names ignore letter case, the first match wins,
// values are trimmed and lose one pair of quotes (double or single) that
// encloses the whole value; other quotes stay as they stand. The file is
// UTF-8 (with or without BOM), UTF-16LE with BOM, or GBK when it is not
// valid UTF-8. The file is read once, at the first question.
class CIni
{
public:
    explicit CIni(QString strPath);

    // The value, or strDefault when the section, the key or the file is missing.
    QString GetString(QStringView section, QStringView key, const QString& strDefault = {});

    // The value read as an unsigned decimal number (C's strtoul on its first
    // 64 characters), or nDefault when the value is empty or missing.
    std::uint32_t GetInt(QStringView section, QStringView key, std::uint32_t nDefault);

    // Decodes the bytes of an INI file into text by the rules above.
    static QString DecodeFile(QByteArrayView bytes);

private:
    struct Section
    {
        QString name;
        std::vector<std::pair<QString, QString>> keys; // key and value, in file order
    };

    void Load();
    std::optional<QString> Find(QStringView section, QStringView key);

    QString m_strPath;
    bool m_bLoaded = false;
    std::vector<Section> m_sections;
};
