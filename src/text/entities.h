#pragma once

#include <QString>
#include <QStringView>

// Replaces the seven entities the pages use ("&quot;", "&amp;", "&lt;",
// "&gt;", "&nbsp;", "&hellip;", "&#39;"), one after another in that order,
// so an escaped "&amp;lt;" ends as "<". Other entities stay as they are.
void DecodeEntities(QString& text);
