// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/bodycut.h"

bool ApplyCutMarkers(QByteArray& body, const QByteArray& cutStart, const QByteArray& cutEnd)
{
    if (!cutStart.isEmpty())
    {
        // Each pass cuts through the first marker left: with "S", "aSbSc" becomes "bSc", then "c".
        for (qsizetype at = body.indexOf(cutStart); at >= 0; at = body.indexOf(cutStart))
            body.remove(0, at + cutStart.size());
    }
    if (cutEnd.isEmpty())
        return false;
    // Searched only now, so an end marker before the last start cannot match.
    const qsizetype end = body.indexOf(cutEnd);
    if (end < 0)
        return false;
    body.truncate(end);
    return true;
}
