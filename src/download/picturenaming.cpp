// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/picturenaming.h"

#include <array>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "core/controlids.h"
#include "download/downrun.h"
#include "download/itemfolder.h"
#include "download/itemtask.h"
#include "download/nofollowfile.h"
#include "download/savepathguard.h"
#include "download/sidefiles.h"
#include "text/codepage.h"
#include "text/filename.h"
#include "text/markertext.h"
#include "text/partfile.h"

namespace
{

// A picture's folder and name together stay within this many characters.
constexpr qsizetype kMaxPathChars = 250;

constexpr std::uint8_t kNameFromText = 0;
constexpr std::uint8_t kNameFromAddress = 2;

// Values of the escape codes ?1 to ?9 for a picture of an item.
std::array<QString, 9> EscapeValues(const ST_DOWNINPUTS& inputs, const ST_PERLISTRECORD& record,
                                    const QString& sequence)
{
    return {record.strTitle,
            sequence,
            QString::number(record.nSerial + 1),
            QString::number(record.nRating),
            QString::number(record.nSales),
            QString::number(inputs.nSelected),
            QString::number(inputs.nListed),
            inputs.strShopDir,
            QString::asprintf("%04d", record.nSerial + 1)};
}

void ReplaceEscape(QString& text, int code, const std::array<QString, 9>& values)
{
    text.replace(QStringLiteral("?%1").arg(code), values[static_cast<std::size_t>(code - 1)]);
}

// The base of a picture name by the name mode.
QString NameBase(std::uint8_t mode, const QString& nameText, const QString& address,
                 const QString& title, const QString& sequence)
{
    if (mode == kNameFromText)
    {
        QString base = nameText;
        CleanFileName(base, false);
        return base.isEmpty() ? title : base;
    }
    if (mode == kNameFromAddress)
    {
        const qsizetype slash = address.lastIndexOf(u'/');
        return slash > 0 ? address.mid(slash + 1) : sequence;
    }
    return sequence;
}

// The item's first picture makes the item folder under the save folder,
// stamps it and reads what an earlier download left in it.
void OpenItemFolder(ST_ITEMTASK& task, const ST_SAVESET& rules, const ST_PERLISTRECORD& record)
{
    const QString folder = ItemFolderName(rules, record);
    if (!folder.isEmpty())
        task.strFolder += folder + u'/';
    // A folder outside the save path is neither made nor read; the pool
    // refuses its pictures.
    if (!GuardSavePath(task.strSaveRoot, task.strLogFile, task.strFolder))
    {
        task.strDoneFirst.clear();
        return;
    }
    if (QDir().mkdir(task.strFolder))
        task.arrMadeFolders.append(task.strFolder);
    RemoveStalePartFiles(task.strFolder);
    StampFolderTime(task.strFolder, QDateTime::currentSecsSinceEpoch());
    task.strDoneFirst = ReadDoneRecord(task.strFolder);
}

// Appends one line to the name-text file, which the item's first picture
// starts anew with its byte-order mark.
void WriteNameText(const QString& fileName, const QString& nameText, bool bFirst)
{
    QFile file(fileName);
    const QIODevice::OpenMode mode = bFirst ? QIODevice::WriteOnly | QIODevice::Truncate
                                            : QIODevice::Append | QIODevice::ExistingOnly;
    if (OpenWithoutFollowing(file, mode))
        file.write(Utf16LeBytes(nameText + QStringLiteral("\r\n"), bFirst));
}

// The name of a file of the item: folderPart, stem and extension, the stem
// cut to the bytes a name may hold, and marked "(n)" where a name of
// takenNames has it already.
QString FreeName(const QString& folderPart, QString stem, const QString& extension,
                 CTakenNames& takenNames)
{
    const int extensionBytes = static_cast<int>(extension.toUtf8().size());
    FitNameBytes(stem, extensionBytes);

    const QString unmarked = folderPart + stem + extension;
    if (!takenNames.Contains(unmarked))
        return unmarked;
    for (unsigned n = takenNames.FirstMark(unmarked);; ++n)
    {
        const QString mark = QStringLiteral("(%1)").arg(n);
        QString marked = stem;
        FitNameBytes(marked, extensionBytes + static_cast<int>(mark.toUtf8().size()));
        QString name = folderPart + marked + mark + extension;
        if (!takenNames.Contains(name))
        {
            takenNames.SetFreeMark(unmarked, n);
            return name;
        }
    }
}

// Appends a named entry to the item's task, unless an earlier download had
// its address as its first one (SAVE_SKIPDONE), which closes the item.
// False when the entry was not added.
bool AppendEntry(const CDownRun& run, ST_ITEMTASK& task, const QString& address,
                 const QString& name, const QString& nameText, const QString& headerText)
{
    const ST_SAVESET& rules = run.Rules();
    const bool bFirst = task.arrUrls.isEmpty();
    if (rules.wFlags & SAVE_SKIPDONE)
    {
        // No record means no earlier download, so nothing is skipped.
        if (!task.strDoneFirst.isEmpty() && FetchedAddress(address) == task.strDoneFirst)
        {
            task.bClosed = true;
            return false;
        }
    }

    task.arrUrls.append(address);
    task.arrNames.append(name);
    task.takenNames.Add(name);
    task.arrHeaders.append(headerText);
    if (!task.bQuiet)
        run.ShowStatus(IDC_STATE2,
                       QCoreApplication::translate("PictureNaming", "已获取到%1张图片信息")
                           .arg(task.arrUrls.size()));

    if (rules.wFlags & SAVE_ORIGNAMEFILE)
    {
        const QString suffix = QStringLiteral(".txt");
        QString title = run.Record(task).strTitle;
        FitNameBytes(title, static_cast<int>(suffix.toUtf8().size()));
        const QString nameTextFile = task.strFolder + title + suffix;
        if (GuardSavePath(task.strSaveRoot, task.strLogFile, nameTextFile))
            WriteNameText(nameTextFile, nameText, bFirst);
    }
    return true;
}

} // namespace

QString BuildPictureName(const ST_SAVESET& rules, const ST_PICTURENAMING& picture,
                         CTakenNames& takenNames)
{
    const bool bAbsolute = IsAbsolutePictureName(picture.strNameText);
    QString name = picture.strNameText;
    if (!bAbsolute)
    {
        name = FieldText(rules.szPrefix) +
               NameBase(rules.nNameMode, picture.strNameText, picture.strFetched, picture.strTitle,
                        picture.strSequence) +
               FieldText(rules.szSuffix);
        for (int code = 1; code <= 9; ++code)
            ReplaceEscape(name, code, picture.values);
        ReplaceList(name, FieldText(rules.szReplaceFrom), FieldText(rules.szReplaceTo));
        CleanFileName(name, true);
    }

    // The limits apply to the file's own name: behind the item folder, or
    // behind the folders an absolute name gives itself.
    const qsizetype leafStart = bAbsolute ? name.lastIndexOf(u'/') + 1 : 0;
    const QString folderPart = name.left(leafStart);
    QString stem = name.mid(leafStart);
    CutWholeChars(stem, kMaxPathChars - (bAbsolute ? folderPart.size() : picture.nFolderChars));
    QString extension = QStringLiteral(".jpg");
    if (IsPictureExt(stem))
    {
        const qsizetype dot = stem.lastIndexOf(u'.');
        extension = stem.mid(dot);
        stem.truncate(dot);
    }
    return FreeName(folderPart, stem, extension, takenNames);
}

QString BuildVideoName(int number, qsizetype nFolderChars, CTakenNames& takenNames)
{
    QString stem = QStringLiteral("视频_%1").arg(number);
    CleanFileName(stem, true);
    CutWholeChars(stem, kMaxPathChars - nFolderChars);
    return FreeName(QString(), stem, QStringLiteral(".mp4"), takenNames);
}

QString BuildPictureName(const ST_SAVESET& rules, const ST_PICTURENAMING& picture,
                         const QStringList& takenNames)
{
    CTakenNames taken(takenNames);
    return BuildPictureName(rules, picture, taken);
}

void AddPictureInfo(const CDownRun& run, ST_ITEMTASK& task, const QString& address,
                    const QString& nameText, const QString& headerText)
{
    const ST_SAVESET& rules = run.Rules();
    const ST_PERLISTRECORD& record = run.Record(task);
    const bool bFirst = task.arrUrls.isEmpty();
    const QString sequence = QString::number(task.arrUrls.size() + 1);
    // An entry with an alternative address is named and recognised by the
    // address that is fetched first.
    const QString fetched = FetchedAddress(address);
    const std::array<QString, 9> values = EscapeValues(run.Inputs(), record, sequence);
    if (bFirst)
        OpenItemFolder(task, rules, record);
    const QString name = BuildPictureName(
        rules, {nameText, fetched, record.strTitle, sequence, values, task.strFolder.size()},
        task.takenNames);
    AppendEntry(run, task, address, name, nameText, headerText);
}

void AddVideoInfo(const CDownRun& run, ST_ITEMTASK& task, const QString& address)
{
    const ST_PERLISTRECORD& record = run.Record(task);
    // An item of a video alone makes its folder as a first picture does.
    if (task.arrUrls.isEmpty())
        OpenItemFolder(task, run.Rules(), record);
    const int number = static_cast<int>(task.arrVideos.size()) + 1;
    const QString name = BuildVideoName(number, task.strFolder.size(), task.takenNames);
    if (AppendEntry(run, task, address, name, QStringLiteral("视频_%1").arg(number), QString()))
        task.arrVideos.append(task.arrUrls.size() - 1);
}

bool IsItemClosed(const CDownRun& run, const ST_ITEMTASK& task)
{
    return task.bClosed || run.IsStopped();
}

bool AddNumberedPictures(const CDownRun& run, ST_ITEMTASK& task, const QStringList& addresses,
                         const QString& namePrefix)
{
    for (qsizetype n = 0; n < addresses.size(); ++n)
    {
        if (addresses[n].isEmpty())
            continue;
        AddPictureInfo(run, task, addresses[n], namePrefix + QString::number(n + 1), QString());
        if (IsItemClosed(run, task))
            return false;
    }
    return true;
}

int FindPictureName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
    {
        if (names[i].size() == name.size() && names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsPictureExt(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot).toLower();
    for (const char16_t* known : {u".jpeg", u".jpg", u".bmp", u".gif", u".png", u".tif"})
    {
        if (extension == QStringView(known))
            return true;
    }
    return false;
}
