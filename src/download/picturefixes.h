// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Gives the picture at path the extension its first bytes call for and sets
// path to the new name. True when the file was renamed. Never renames onto
// an existing file: when the new name is taken the picture keeps its name and
// path stays as it was, so it still names the picture's own file.
bool DetectPictureType(QString& path);

// Every picture of an item (names within folder, or absolute paths) gets the
// extension of its content; the names follow.
void FixPictureFormat(QStringList& names, const QString& folder);

// Stamps an item's pictures one minute apart, the first the newest, so that
// a file browser sorted by time shows them in page order.
void FixPictureOrder(const QStringList& names, const QString& folder);
