// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTextStream>

class CHeadlessPort;
class CJobControl;
class CVantrelCore;

// What a batch run takes of the command line.
struct ST_BATCHOPTIONS
{
    QString strFile;     // --batch FILE
    QString strSavePath; // where every shop's items go, as for a single run
};

// kestrow --headless --batch FILE: lists and downloads the address of each
// line of the file as a single run would, one shop after another, with a
// pause between two shops of the same site; a check stops the batch, and
// the next run of the same file starts at the line that met it. The summary
// names every line on out and is appended to batch.log in the program
// folder. Returns the exit status.
int RunBatch(const ST_BATCHOPTIONS& options, CVantrelCore& core, CJobControl& jobs,
             CHeadlessPort& port, QTextStream& out, QTextStream& err);
