// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Removes tags from a text: each "<" in turn names a tag, the text up to the
// next ">", and every occurrence of "<" + tag + ">" is removed from the result
// before the next "<" is looked at. The search ends at the first empty pair
// "<>" or at a "<" without a ">" after it, so a "<>" before the tags keeps
// them all.
QString StripTags(const QString& text);
