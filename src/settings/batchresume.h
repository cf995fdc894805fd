// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "settings/batchlist.h"

// Where a batch that a check stopped goes on: the line of the batch file
// whose address met the check. The program folder keeps one such mark in
// "batch.next"; it holds for the same file with the same content only, so
// an edited file starts from its top again.

// The line to start at; 0 when the batch starts from its top.
int ReadBatchResume(const QString& appDir, const ST_BATCHLIST& file);
// Keeps the line a check stopped the batch at; false when it could not.
bool SaveBatchResume(const QString& appDir, const ST_BATCHLIST& file, int line);
// The batch ran to its end: the next run starts from the top.
void ClearBatchResume(const QString& appDir);
