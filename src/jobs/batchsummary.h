// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// How one line of a batch ended.
enum class BatchEnd
{
    Read,       // listed and downloaded, every item whole (or nothing new)
    Failed,     // a login, no items, a list cut short, items or pictures not stored
    Check,      // a check stopped the batch here
    Stopped,    // the user or a signal stopped the batch here
    NotReached, // the batch stopped before it
    ReadBefore, // the run a check stopped read it; this run went on after it
    NotAddress, // the line names no shop, item or offer
};

// What a batch did with one line of its file.
struct ST_BATCHRESULT
{
    int nLine = 0;
    QString strAddress;
    BatchEnd eEnd = BatchEnd::NotReached;
    int nListed = 0;
    std::uint32_t nStoredItems = 0;
    std::uint32_t nStoredPictures = 0;
    std::uint32_t nFailedItems = 0;
    QString strReason; // why it failed; the check's page for a check
};

// One line of the summary for each line of the batch, in the user's
// language.
QStringList BatchSummaryLines(const QList<ST_BATCHRESULT>& results);

// Appends the summary to "batch.log" in the program folder, in a block
// headed by the time and the batch file; no cookie or token value goes into
// it. False when the file could not be written.
bool AppendBatchLog(const QString& appDir, const QString& batchFile, const QDateTime& when,
                    const QStringList& lines);
