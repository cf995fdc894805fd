// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/updatecheck.h"

QString AnnouncedVersionText(const QString& announcedName)
{
    QString text = QStringLiteral("版本号：") + announcedName;
    if (const qsizetype remark = text.indexOf(u'#'); remark >= 0)
        text.truncate(remark);
    return text;
}

bool IsNewerVersion(const QString& announcedText, const QString& ownText)
{
    return QString::compare(announcedText, ownText, Qt::CaseSensitive) > 0;
}
