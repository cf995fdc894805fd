// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// Replaces the seven entities the pages use ("&quot;", "&amp;", "&lt;",
// "&gt;", "&nbsp;", "&hellip;", "&#39;"), one after another in that order,
// so an escaped "&amp;lt;" ends as "<". Other entities stay as they are.
void DecodeEntities(QString& text);

// Decodes numeric character references (decimal "&#22909;" and hexadecimal
// "&#x597D;") and the common named entities of shop pages ("&amp;",
// "&yen;", "&ldquo;" and the like) in one pass; the decoded text is not
// decoded again. A reference must end with ";"; one that names no character
// (0, a surrogate, beyond U+10FFFF) or an unknown name stays as it is.
void DecodeCharacterReferences(QString& text);
