// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fuzzinput.h"
#include "text/entities.h"
#include "text/pageforms.h"
#include "text/pagegate.h"
#include "text/scriptdata.h"

// What today's pages hand the readers: script data, character references,
// addresses in every form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString key = ConsumeWideText(input, 16);
    const QString text = RemainingWideText(input);

    for (const QString& value : ScriptStringArray(text, key) + QStringList{ScriptString(text, key)})
    {
        if (value.size() >= text.size() && !value.isEmpty())
            __builtin_trap();
    }

    QString decoded = text;
    DecodeCharacterReferences(decoded);
    if (decoded.size() > text.size() || (!text.contains(u'&') && decoded != text))
        __builtin_trap();

    const CPageForms today(true);
    const QString page = QStringLiteral("https://shop.example/a/b.htm");
    for (const QString& address : today.Readable({text, key}, page))
    {
        if (!address.isEmpty() && !today.IsReadable(address))
            __builtin_trap();
    }
    for (const bool mode : {false, true})
    {
        if (!text.startsWith(CPageForms(mode).FullPicture(text)))
            __builtin_trap();
    }
    DetectPageGate(key, text);
    return 0;
}
