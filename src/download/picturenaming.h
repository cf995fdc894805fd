#pragma once

#include <QString>

class CVantrelCore;
struct ST_SAVESET;

// Names one picture that a page reader found by the job's naming rules and
// appends it to the download task; on the item's first
// picture it also makes the item folder and reads its done record. Folder
// and name together stay within 250 characters, and every name within the
// bytes the file system lets a name hold. With SAVE_SKIPDONE, a picture
// that an earlier download had as its first one closes the item (a running
// m_nDownState becomes DOWN_ITEMCLOSED; a stop request stays) and is not
// added. Called on the download job's thread.
void AddPictureInfo(CVantrelCore& window, const ST_SAVESET& rules, const QString& address,
                    const QString& nameText, const QString& headerText, int item);

// Position in the task's names of the first name equal to name, ignoring
// letter case; -1 when there is none.
int FindPictureName(const QString& name);

// True when the name ends in a picture extension (.jpeg .jpg .bmp .gif .png
// .tif, any letter case).
bool IsPictureExt(const QString& name);
