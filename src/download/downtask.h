#pragma once

#include <atomic>

#include <QString>
#include <QStringList>

#include "core/controlids.h"
#include "core/windowport.h"

// The pictures of the item being downloaded: what the readers found, named by
// the naming rules, for the pool to store. One task for the whole process.
struct ST_DOWNTASK
{
    // Address of each picture in page order; an entry may hold a second,
    // alternative address behind "\r\n".
    QStringList arrUrls;
    // File name of each picture, relative to strFolder, or an absolute path.
    QStringList arrNames;
    // Extra request header lines sent with each picture; may be empty.
    QStringList arrHeaders;
    // Folder of the current item; ends with "/".
    QString strFolder;
    // The save path the user chose: every folder and file of the job lies
    // inside it.
    QString strSaveRoot;
    // The log file that names paths refused and pictures not stored.
    QString strLogFile;
    // The window that sees the pool's progress and its end; set once by the
    // window when it starts.
    std::atomic<IWindowPort*> hWndNotify{nullptr};
    int nStatusCtrl = IDC_STATE2;
    // Set while the job reads an item ahead of the one being stored: the
    // status lines keep showing the stored one.
    bool bReadingAhead = false;
    // The folders the job made, in the order it made them, so that a stopped
    // job can take back those it left empty.
    QStringList arrMadeFolders;
};

extern ST_DOWNTASK* const g_pDownTask;

// True when a picture name is an absolute path rather than a name within the
// item folder ("/..." here, or a drive form such as "D:\...").
bool IsAbsolutePictureName(const QString& name);
