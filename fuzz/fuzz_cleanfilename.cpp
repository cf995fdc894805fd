// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "text/filename.h"
#include "text/pathinside.h"

namespace
{

// A cleaned name is one folder level: nothing that parts or steps out of a
// path, nothing the name cannot hold.
void CheckOneLevel(const QString& text, bool generate)
{
    for (QChar c : text)
    {
        if (c == u'/' || c == u'\\' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'"')
            __builtin_trap();
    }
    if (text.startsWith(u'.') || text.endsWith(u'.') || text != text.trimmed())
        __builtin_trap();
    if (generate && text.isEmpty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool generate = input.ConsumeBool();
    const QString given = RemainingWideText(input);
    QString once = given;
    CleanFileName(once, generate);
    CheckOneLevel(once, generate);

    // The list job and the item folders clean names that were cleaned before.
    QString twice = once;
    CleanFileName(twice, generate);
    CheckOneLevel(twice, generate);
    // Without entities, forbidden characters or blank runs left to fold, a
    // second cleaning changes nothing.
    if (!once.contains(u'&') && !once.contains(QStringLiteral("  ")) && twice != once)
        __builtin_trap();

    // A cleaned level, cut to what the file system holds, joined below a
    // folder stays below it, as the item folders and picture names do.
    QString level = once;
    FitNameBytes(level, 4);
    const QString base = QStringLiteral("/save/shop/");
    if (!IsInsideFolder(base, base + level + QStringLiteral("/x.jpg")) ||
        !IsInsideFolder(base, base + level + QStringLiteral(".jpg")))
        __builtin_trap();
    return 0;
}
