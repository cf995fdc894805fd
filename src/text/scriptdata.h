// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Values out of the script data of a page: the objects in which the pages of
// the last years carry their pictures and titles. The text is JavaScript,
// often but not always JSON: keys may stand without quotes, strings may be
// in apostrophes.

// The strings of the array behind the first key named key (in quotes or
// apostrophes or bare, followed by ":") at or after from whose value is an
// array. Elements that are not strings are passed over; empty when there is
// no such array.
QStringList ScriptStringArray(QStringView text, QStringView key, qsizetype from = 0);

// The string behind the first key named key at or after from whose value is
// a string; empty when there is none.
QString ScriptString(QStringView text, QStringView key, qsizetype from = 0);
