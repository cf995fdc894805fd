// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

class CDownPool;
class CDownReport;
class CDownRun;
class IPictureSink;

// What the items of a download job left behind.
struct ST_ITEMSDONE
{
    std::uint64_t nPictures = 0; // pictures found
    std::uint32_t nQueued = 0;   // items whose pictures went to the sink
    QString strLastFolder;       // the folder of the last item read
    QStringList arrMadeFolders;  // the folders the readers made, in order
};

// Reads the job's items in their order, hands each item's pictures to the
// sink (or writes them into a download manager's list) and finishes each
// item in its turn, until the last item or the job's stop. With more than
// one thread the next items are read while the sink stores the earlier
// ones' pictures, once one item was stored whole; the page reads take the
// pool's connections.
ST_ITEMSDONE DownloadItems(CDownRun& run, CDownPool& pool, IPictureSink& sink, CDownReport& report);
