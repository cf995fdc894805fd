// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/logsecrets.h"

#include <mutex>

#include <QRegularExpression>

namespace
{

// The shortest value of the secret source that is taken out of a text.
constexpr qsizetype kShortestSecret = 6;
const QString kHidden = QStringLiteral("***");

std::mutex g_sourceMutex;
std::function<QList<QByteArray>()> g_source;

QList<QByteArray> SecretValues()
{
    std::function<QList<QByteArray>()> source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_source;
    }
    return source ? source() : QList<QByteArray>();
}

} // namespace

QString WithoutSecrets(QString text)
{
    // A cookie header keeps the rest of its line; a token one word. The
    // name may stand in quotes, the value too.
    static const QRegularExpression kCookie(
        QStringLiteral(R"((\bcookie)(["']?\s*[:=]\s*["']?)[^\r\n"'<>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kToken(
        QStringLiteral(R"((\w*token\w*)(["']?\s*[:=]\s*["']?)[^\s"'<>&,;]+)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(kCookie, QStringLiteral("\\1\\2") + kHidden);
    text.replace(kToken, QStringLiteral("\\1\\2") + kHidden);
    for (const QByteArray& value : SecretValues())
    {
        if (value.size() >= kShortestSecret)
            text.replace(QString::fromUtf8(value), kHidden);
    }
    return text;
}

void SetSecretValueSource(std::function<QList<QByteArray>()> source)
{
    std::lock_guard lock(g_sourceMutex);
    g_source = std::move(source);
}
