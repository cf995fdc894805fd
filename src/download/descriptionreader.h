// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class CDownRun;
class CItemPageFetch;
struct ST_ITEMTASK;

// The description stage of an item or offer: fetches the description
// document and adds the address of every picture in it ("<img" ... src="),
// in page order, as "描述_%d". Relative addresses are taken relative to the
// document; a picture that is not on http or https is skipped, and the number
// still counts it. Returns false when the item was closed or the job
// stopped while adding.
bool ReadDescriptionPictures(CDownRun& run, CItemPageFetch& pages, ST_ITEMTASK& task,
                             const QString& address);

// The item's description could not be read (logWords say why, as the log
// file keeps them): the item keeps no done record, the log file names it,
// and the status line tells unless the item is read quietly.
void MissDescription(const CDownRun& run, ST_ITEMTASK& task, const QString& logWords);

// The picture addresses of a description document, in page order; an empty
// entry for an "<img" whose address is unusable.
QStringList DescriptionPictureAddresses(const QString& document, const QString& documentAddress);
