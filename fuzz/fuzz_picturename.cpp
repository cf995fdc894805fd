// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemtask.h"
#include "download/picturenaming.h"
#include "fuzz/fuzzinput.h"
#include "settings/softdata.h"
#include "text/filename.h"
#include "text/pathinside.h"

// Picture names built from page texts and the user's naming rules: every
// name is one level inside the item folder, fits the file system, and is
// not one of the names the item has already.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    ST_SAVESET rules{};
    rules.nNameMode = input.ConsumeIntegralInRange<std::uint8_t>(0, 3);
    SetFieldText(rules.szPrefix, ConsumeWideText(input, 40));
    SetFieldText(rules.szSuffix, ConsumeWideText(input, 40));
    SetFieldText(rules.szReplaceFrom, ConsumeWideText(input, 20));
    SetFieldText(rules.szReplaceTo, ConsumeWideText(input, 20));
    ST_PICTURENAMING picture;
    picture.strFetched = ConsumeWideText(input, 120);
    picture.strTitle = ConsumeWideText(input, 100);
    picture.strSequence = QString::number(input.ConsumeIntegralInRange(1, 999));
    for (QString& value : picture.values)
        value = ConsumeWideText(input, 30);
    picture.nFolderChars = input.ConsumeIntegralInRange<qsizetype>(1, 400);
    QStringList taken;
    for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n)
        taken.append(ConsumeWideText(input, 20) + QStringLiteral(".jpg"));
    picture.strNameText = RemainingWideText(input);
    if (IsAbsolutePictureName(picture.strNameText))
        return 0;

    const QString name = BuildPictureName(rules, picture, taken);
    if (name.contains(u'/') || name == QStringLiteral(".") || name == QStringLiteral(".."))
        __builtin_trap();
    if (name.toUtf8().size() > kMaxNameBytes)
        __builtin_trap();
    const QString folder = QStringLiteral("/save/shop/item/");
    if (!IsInsideFolder(folder, folder + name))
        __builtin_trap();
    for (const QString& other : taken)
    {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            __builtin_trap();
    }
    return 0;
}
