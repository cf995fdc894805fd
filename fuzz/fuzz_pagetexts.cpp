// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/descriptionreader.h"
#include "fuzz/fuzzinput.h"
#include "net/headerblock.h"
#include "text/filename.h"

// Texts that come from pages and answers: description documents, HTTP dates,
// and names cut to what the file system holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int reserved = input.ConsumeIntegralInRange(0, 40);
    const QString text = RemainingWideText(input);

    for (const QString& address :
         DescriptionPictureAddresses(text, QStringLiteral("http://dsc.example/desc/1.js")))
    {
        if (!address.isEmpty() && !address.startsWith(u"http://") &&
            !address.startsWith(u"https://"))
            __builtin_trap();
    }

    ParseHttpDate(text);

    QString name = text;
    FitNameBytes(name, reserved);
    if (!text.startsWith(name) || name.toUtf8().size() + reserved > kMaxNameBytes)
        __builtin_trap();
    // A cut never parts a surrogate pair.
    if (name.size() < text.size() && !name.isEmpty() && name.back().isHighSurrogate() &&
        text[name.size()].isLowSurrogate())
        __builtin_trap();
    return 0;
}
