// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Marker operations: the readers cut values out of page text between fixed
// markers. Every search is exact, case-sensitive and finds the first
// occurrence; a missing marker gives an empty piece or -1, never an error.

// Options of TextBetween (bits, may be combined).
enum : int
{
    BETWEEN_CONSUME = 0x1, // the text keeps only what follows the start marker
    BETWEEN_REST = 0x2,    // a missing end marker gives everything after the start marker
};

// The piece between the first start marker and the next end marker after it.
QString TextBetween(QStringView start, QStringView end, int options, QString& text);

// Deletes the text before the marker (and the marker itself when bDropMarker);
// returns the marker's position, or -1 with the text unchanged.
qsizetype SkipPast(QString& text, QStringView marker, bool bDropMarker);

// Keeps only the text before the marker; returns its position or -1.
qsizetype CutAt(QString& text, QStringView marker);

// Occurrences of the marker, counted left to right without overlap.
qsizetype CountMarker(QStringView text, QStringView marker);

// Splits at every separator: n separators give n + 1 elements (possibly
// empty); a text without the separator gives 0 and an empty list.
qsizetype SplitText(QStringView text, QStringView separator, QStringList& list);

// Replaces the "|"-separated items of oldList by those of newList, item by
// item; lists of different length replace the whole old text by the new one.
void ReplaceList(QString& text, QStringView oldList, QStringView newList);
