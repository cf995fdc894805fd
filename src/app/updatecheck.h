// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The version text an announced version name stands for: "版本号：" and the
// name, cut before its first "#" (what follows a "#" is a remark).
QString AnnouncedVersionText(const QString& announcedName);

// True when the announced version text sorts after the program's own, as a
// plain comparison of their UTF-16 characters: "版本号：14.12.08" and
// "版本号：9.0" are both newer than "版本号：14.12.07.01".
bool IsNewerVersion(const QString& announcedText, const QString& ownText);
