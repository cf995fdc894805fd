#include "fuzz/fuzzinput.h"
#include "text/filename.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool generate = input.ConsumeBool();
    QString text = RemainingWideText(input);
    CleanFileName(text, generate);
    for (QChar c : text)
    {
        if (c == u'/' || c == u'\\' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'"')
            __builtin_trap();
    }
    if (generate && text.isEmpty())
        __builtin_trap();
    return 0;
}
