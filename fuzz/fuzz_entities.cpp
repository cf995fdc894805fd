#include "fuzz/fuzzinput.h"
#include "text/entities.h"
#include "text/striptags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    QString text = RemainingWideText(input);
    const QString stripped = StripTags(text);
    if (stripped.size() > text.size())
        __builtin_trap();
    DecodeEntities(text);
    return 0;
}
