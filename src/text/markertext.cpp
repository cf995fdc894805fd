// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/markertext.h"

// Without the start marker the text stays untouched, even under BETWEEN_CONSUME; a missing end
// marker still consumes. With "a<b>c</b>d" between "<b>" and "</b>", from is 4 and the piece is
// "c"; consuming leaves "c</b>d".
QString TextBetween(QStringView start, QStringView end, int options, QString& text)
{
    const qsizetype found = text.indexOf(start);
    if (found < 0)
        return {};
    const qsizetype from = found + start.size();
    QString piece;
    const qsizetype endPos = text.indexOf(end, from);
    if (endPos >= 0)
        piece = text.mid(from, endPos - from);
    else if (options & BETWEEN_REST)
        piece = text.mid(from);
    // The text keeps what follows the start marker, not the end marker, so the
    // next search of the same kind finds the next occurrence.
    if (options & BETWEEN_CONSUME)
        text.remove(0, from);
    return piece;
}

qsizetype SkipPast(QString& text, QStringView marker, bool bDropMarker)
{
    const qsizetype found = text.indexOf(marker);
    if (found < 0)
        return -1;
    // The returned position counts in the text as it was before this removal.
    text.remove(0, found + (bDropMarker ? marker.size() : 0));
    return found;
}

qsizetype CutAt(QString& text, QStringView marker)
{
    const qsizetype found = text.indexOf(marker);
    if (found < 0)
        return -1;
    text.truncate(found);
    return found;
}

qsizetype CountMarker(QStringView text, QStringView marker)
{
    // An empty marker would match without moving pos on, and the loop would never end.
    if (marker.isEmpty())
        return 0;
    qsizetype count = 0;
    for (qsizetype pos = text.indexOf(marker); pos >= 0; pos = text.indexOf(marker, pos))
    {
        ++count;
        // Stepping over the whole marker rules out overlaps: "aa" occurs once in "aaa".
        pos += marker.size();
    }
    return count;
}

qsizetype SplitText(QStringView text, QStringView separator, QStringList& list)
{
    list.clear();
    if (separator.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype pieceStart = 0;
    for (qsizetype pos = text.indexOf(separator); pos >= 0;
         pos = text.indexOf(separator, pieceStart))
    {
        list.append(text.mid(pieceStart, pos - pieceStart).toString());
        pieceStart = pos + separator.size();
        ++count;
    }
    // The 0 with an empty list tells ReplaceList to treat the whole text as one item.
    if (count == 0)
        return 0;
    list.append(text.mid(pieceStart).toString());
    return count;
}

void ReplaceList(QString& text, QStringView oldList, QStringView newList)
{
    static constexpr QStringView kItemSeparator = u"|";
    // Equal counts guarantee that newItems has an element for every index of oldItems. "a|b"
    // against "x" differs, 1 to 0, so the literal text "a|b" becomes "x".
    if (CountMarker(oldList, kItemSeparator) != CountMarker(newList, kItemSeparator))
    {
        if (!oldList.isEmpty())
            text.replace(oldList.toString(), newList.toString());
        return;
    }
    QStringList oldItems;
    QStringList newItems;
    if (SplitText(oldList, kItemSeparator, oldItems) == 0)
    {
        oldItems = {oldList.toString()};
        newItems = {newList.toString()};
    }
    else
    {
        SplitText(newList, kItemSeparator, newItems);
    }
    // One item after another: text that an earlier item produced can be
    // replaced again by a later one.
    for (qsizetype i = 0; i < oldItems.size(); ++i)
    {
        // An empty item, as in "a||b", would match between all characters and insert its
        // replacement there.
        if (!oldItems[i].isEmpty())
            text.replace(oldItems[i], newItems[i]);
    }
}
