// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itemfolder.h"

#include <algorithm>

#include <QRegularExpression>

#include "download/downrun.h"
#include "download/itemtask.h"
#include "download/savepathguard.h"
#include "download/sidefiles.h"
#include "settings/softdata.h"
#include "text/filename.h"

namespace
{

constexpr std::uint8_t kAlbumFromTitle = 0;

// A title the list marked apart from an earlier item's ("abc (1)"), or one a
// later item's title was marked apart from, goes to whichever of those
// items comes first in a listing: in a listing of another order the folder
// holds the other item's done record.
bool IsTitleShared(const QList<ST_PERLISTRECORD>& records, const QString& title)
{
    static const QRegularExpression marked(QStringLiteral(" \\(\\d+\\)$"));
    if (title.contains(marked))
        return true;
    const QString copy = title + QStringLiteral(" (");
    return std::any_of(records.begin(), records.end(),
                       [&copy](const ST_PERLISTRECORD& record)
                       { return record.strTitle.startsWith(copy); });
}

} // namespace

QString ItemFolderName(const ST_SAVESET& rules, const ST_PERLISTRECORD& record)
{
    QString folder = FieldText(rules.szAlbumPrefix) +
                     (rules.nAlbumMode == kAlbumFromTitle ? record.strTitle : QString()) +
                     FieldText(rules.szAlbumSuffix);
    folder.replace(QStringLiteral("?1"), record.strTitle);
    folder.replace(QStringLiteral("?3"), QString::number(record.nSerial + 1));
    folder.replace(QStringLiteral("?9"), QString::asprintf("%04d", record.nSerial + 1));
    CleanFileName(folder, false);
    FitNameBytes(folder, 0);
    return folder;
}

bool FolderNamesItem(const ST_SAVESET& rules)
{
    const QString code = QStringLiteral("?1");
    return rules.nAlbumMode == kAlbumFromTitle || FieldText(rules.szAlbumPrefix).contains(code) ||
           FieldText(rules.szAlbumSuffix).contains(code);
}

bool IsStoredBefore(const CDownRun& run, const ST_ITEMTASK& task)
{
    const ST_DOWNINPUTS& inputs = run.Inputs();
    if (!inputs.bNewOnly || !FolderNamesItem(inputs.rules))
        return false;
    const ST_PERLISTRECORD& record = run.Record(task);
    if (IsTitleShared(inputs.records, record.strTitle))
        return false;
    const QString name = ItemFolderName(inputs.rules, record);
    if (name.isEmpty())
        return false;
    const QString folder = task.strFolder + name + u'/';
    return GuardSavePath(task.strSaveRoot, task.strLogFile, folder) &&
           !ReadDoneRecord(folder).isEmpty();
}
