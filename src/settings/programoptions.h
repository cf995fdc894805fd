// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "settings/datapace.h"
#include "settings/uilanguage.h"

// An aria2 daemon the download job may hand its pictures to instead of
// storing them itself.
struct ST_ARIA2TARGET
{
    bool bEnabled = false;
    QString strAddress; // its JSON-RPC address, "http://nas:6800/jsonrpc"
    QString strSecret;  // its RPC secret; empty when it has none
    // The save path as the daemon sees it, for a daemon on another machine;
    // empty: the daemon stores into the save path of this machine.
    QString strSaveDir;
};

// The program's own switches that have no place in soft.dat, whose layout
// stays as it is. They live in their own small INI file in the program
// folder, which only the program writes.
struct ST_PROGRAMOPTIONS
{
    // Read pages as the shops serve them today (https, scheme-less and lazy
    // addresses, script data) besides the forms of the older pages.
    bool bTodayPages = false;
    // Today's items bring the pictures of their colour and size choices too.
    bool bChoicePictures = false;
    // Each item's main video is stored beside its pictures.
    bool bMainVideos = false;
    // The pace of the calls to the sites' hosts: at least nDataGapMs between
    // two calls to a host, plus up to nDataJitterMs chosen at random. A new
    // program folder goes at the normal pace; a file that names no pace
    // keeps the fast one, the only pace of the program that wrote it.
    int nDataGapMs = DataPaceGapMs(DataPace::Normal);
    int nDataJitterMs = DataPaceGapMs(DataPace::Normal);
    // A batch waits between two shops of the same site at least
    // nBatchPauseMs, plus up to nBatchJitterMs chosen at random.
    int nBatchPauseMs = 20000;
    int nBatchJitterMs = 10000;
    // The key the sites' web pages name themselves with to the data service.
    QString strDataAppKey = QStringLiteral("12574478");
    // The identity that today's fetches and the login window's browser both
    // send, so that a login or a passed check holds for either: the
    // browser's own Chromium on Linux unless the file names another.
    QString strUserAgent =
        QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/102.0.5005.177 Safari/537.36");
    // The language of the window and the headless messages from the next
    // start on.
    UiLanguage uiLanguage = UiLanguage::Chinese;
    // The file lies in the program folder, which only its owner may read:
    // the daemon's secret is kept there as the daemon's own settings keep it.
    ST_ARIA2TARGET aria2;
};

QString ProgramOptionsPath(const QString& strAppDir);

// The options of the file; the defaults when it is missing or unreadable,
// and for each value it lacks or holds out of range.
ST_PROGRAMOPTIONS ReadProgramOptions(const QString& strAppDir);

// Replaces the file; false when it could not be written.
bool SaveProgramOptions(const ST_PROGRAMOPTIONS& options, const QString& strAppDir);
