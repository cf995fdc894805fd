// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "jobs/batchsummary.h"
#include "net/stopsignal.h"
#include "settings/batchlist.h"

class CJobControl;
class CVantrelCore;

// What a batch asks of the front end that runs it, beyond the window
// interface the jobs use. Calls come from the thread that runs the batch.
class IBatchFront
{
public:
    virtual ~IBatchFront() = default;

    // A line that names no shop, item or offer; the batch skips it.
    virtual void SkipLine(int line, const QString& text) = 0;
    // The address that is the shop-th of shops starts.
    virtual void StartShop(int shop, int shops, const QString& address) = 0;
    // The message boxes the jobs have shown so far, and the last one's text.
    virtual int MessageCount() = 0;
    virtual QString LastMessage() = 0;
    // The items the list job put in the grid, by position, in grid order.
    virtual QList<int> ListedItems() = 0;
    // The items the download job takes.
    virtual void SelectItems(const QList<int>& positions) = 0;
    // A shop's download has ended.
    virtual void EndShop() = 0;
};

// What a run of a batch file did.
struct ST_BATCHOUTCOME
{
    QString strFile; // the file's absolute path
    QList<ST_BATCHRESULT> results;
    QStringList summary;  // one line for each line of the file
    bool bLogged = false; // the summary went into batch.log
};

// A batch: lists and downloads the address of each line of a file as a
// single run would, one shop after another, with a pause between two shops
// of the same site (kestrow.ini); a check stops the batch, and the next run
// of the same file starts at the line that met it. The summary is appended
// to batch.log in the program folder. The core's jobs start one at a time
// from the thread that runs the batch, which waits for each.
class CBatchRun
{
public:
    CBatchRun(CVantrelCore& core, CJobControl& jobs, IBatchFront& front)
        : m_core(core), m_jobs(jobs), m_front(front)
    {
    }

    // From any thread: stops the running job and ends a pause at once; no
    // shop starts after it.
    void Stop();
    bool IsStopped() const { return m_stopped.IsRaised(); }

    // Runs the file into savePath; none when the file cannot be read.
    std::optional<ST_BATCHOUTCOME> RunFile(const QString& file, const QString& savePath);

private:
    // Runs the lines from the one the last run stopped at (0: the first).
    QList<ST_BATCHRESULT> Run(const QList<ST_BATCHENTRY>& entries, int resumeLine);
    template <typename Start> void RunJob(Start start);
    bool MetCheck(ST_BATCHRESULT& result) const;
    void RunShop(ST_BATCHRESULT& result);

    CVantrelCore& m_core;
    CJobControl& m_jobs;
    IBatchFront& m_front;
    QString m_strSavePath;
    CStopSignal m_stopped;
};
