#pragma once

#include <QString>

// Gives the picture at path the extension its first bytes call for and sets
// path to the new name. True when the file was renamed. Never renames onto
// an existing file: when the new name is taken the picture keeps its name and
// path stays as it was, so it still names the picture's own file.
bool DetectPictureType(QString& path);

// Every picture of the task gets the extension of its content; the task's
// names follow.
void FixPictureFormat();

// Stamps the task's pictures one minute apart, the first the newest, so that
// a file browser sorted by time shows them in page order.
void FixPictureOrder();
