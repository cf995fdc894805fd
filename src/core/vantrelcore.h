// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include <QString>

#include "core/guardedtext.h"
#include "core/jobstates.h"
#include "core/listrecord.h"
#include "core/windowport.h"
#include "net/stopsignal.h"
#include "settings/datapace.h"
#include "settings/extsettings.h"
#include "settings/programoptions.h"
#include "settings/softdata.h"
#include "settings/uilanguage.h"

// The records of the current site slot that a job reads once at its start.
struct ST_SLOTSETTINGS
{
    ST_DOWNSET downSet{};
    ST_SAVESET saveSet{};
};

// The main window as the jobs see it: its run-time state and the window
// interface, and nothing that starts or stops a job. The Qt window and the
// headless front end each own one; jobs run on their own threads with a
// reference to it.
class CVantrelCore
{
public:
    explicit CVantrelCore(IWindowPort& port) : m_port(port) {}
    CVantrelCore(const CVantrelCore&) = delete;
    CVantrelCore& operator=(const CVantrelCore&) = delete;

    IWindowPort& Port() { return m_port; }

    // soft.dat in the program folder, with the history boxes filled, and the
    // program's own switches.
    void LoadSettings();
    void SaveSettings();
    // The current slot's records, read under the settings lock (with the
    // run's thread count, when one is set); all zero for a slot outside the
    // settings.
    ST_SLOTSETTINGS TakeSlotSettings();
    // Remembers a save path the user chose or downloaded into: a new one
    // enters the path history and the save path box's list, a remembered one
    // moves to the top, so the next start shows the path used last. The
    // settings are saved when the history changed.
    void RememberSavePath(const QString& path);
    // Turns today's mode on or off and keeps the choice for the next start;
    // false when it could not be kept.
    bool SetTodayPages(bool bToday);
    // The same for the pictures of the items' choices.
    bool SetChoicePictures(bool bChoices);
    // The same for the items' main videos.
    bool SetMainVideos(bool bVideos);
    // Keeps the language the program speaks from the next start on; false
    // when it could not be kept. This run keeps its language.
    bool SaveUiLanguage(UiLanguage language);
    // The pace of the calls to the sites' hosts, shared by every job of the
    // process; nothing when kestrow.ini names a gap of no pace offered.
    // SetDataPace holds for this run (the hosts keep the slowdowns their
    // checks brought); SaveDataPace keeps it for the next starts too, false
    // when it could not be kept.
    std::optional<DataPace> CurrentDataPace() const;
    void SetDataPace(DataPace pace);
    bool SaveDataPace(DataPace pace);
    // The aria2 daemon the download job hands its pictures to, when it is
    // turned on. SetAria2Target holds for this run; SaveAria2Target keeps
    // it for the next starts too, false when it could not be kept.
    ST_ARIA2TARGET Aria2Target();
    void SetAria2Target(const ST_ARIA2TARGET& target);
    bool SaveAria2Target(const ST_ARIA2TARGET& target);

    std::atomic<std::uint8_t> m_nListState{JOB_IDLE};
    std::atomic<std::uint8_t> m_nDownState{JOB_IDLE};
    std::atomic<std::uint8_t> m_nPreviewState{JOB_IDLE};
    // The grid shows thumbnails (check box 1014 when the last change of
    // layout started).
    std::atomic<std::uint8_t> m_bPreview{0};
    // Raised to make a running thumbnail fetch give up (the layout change
    // is stopped, or a new list begins).
    CStopSignal m_previewCancel;
    // Raised with a stop request of the list job (or the window's close):
    // its waits for a site's turn and its data calls give up at once.
    CStopSignal m_listCancel;
    std::atomic<std::uint8_t> m_bReady{0};
    std::atomic<std::int32_t> m_nSite{0};
    std::atomic<std::int32_t> m_nListType{-1};
    // The list job starts the download itself when it found exactly one
    // item; the headless front end starts downloads on its own terms.
    std::atomic<bool> m_bAutoDownload{true};
    // The download threads of this run in place of the slot's (1 to 15);
    // 0: the slot's. Never saved.
    std::atomic<std::int32_t> m_nRunThreads{0};
    // The readers take the pages as shops serve them today (CPageForms);
    // each job reads it once at its start and hands it to its readers.
    std::atomic<bool> m_bTodayPages{false};
    // Today's items bring the pictures of their colour and size choices too.
    std::atomic<bool> m_bChoicePictures{false};
    // A download reads no item whose folder holds its done record (a
    // batch's only-new); never saved.
    std::atomic<bool> m_bNewOnly{false};
    // Each item's main video is stored beside its pictures.
    std::atomic<bool> m_bMainVideos{false};
    // The last list job kept the items of a listing it could not read to
    // its end.
    std::atomic<bool> m_bListCut{false};
    // Pictures the last download job could not store on this machine.
    std::atomic<std::uint32_t> m_nUnstored{0};
    // Items the last download job left without their done record for a
    // failure (a later download completes them).
    std::atomic<std::uint32_t> m_nFailedItems{0};

    ST_ITEMLIST m_itemList;
    ST_ITEMLIST* const m_pItemList = &m_itemList;

    CGuardedText m_strShopDir;
    CGuardedText m_strSubDir;
    // The page of a single offer the list job read, for the download job.
    CGuardedText m_strItemInfo;
    CGuardedText m_strFilter;
    // The key the data calls name the program's pages with.
    CGuardedText m_strDataAppKey;
    // The page of the check a shop asked for, which stopped the last job;
    // empty when none did. Each job starts without one.
    CGuardedText m_strCheckAddress;
    // The login window opens for one reader at a time; a reader that waited
    // while another one had it open goes on without opening it again.
    std::mutex m_loginWindowMutex;
    std::atomic<std::uint64_t> m_nLoginWindowsClosed{0};

    // The settings block and the extension settings; hold the mutex while
    // reading or changing them.
    std::mutex m_settingsMutex;
    ST_SOFTDATA m_settings{};
    ST_EXTSETTING m_ext;
    ST_ARIA2TARGET m_aria2;

    QString m_strAppDir; // the program folder, ending with "/"
    // The log file in the program folder: the paths refused, the pictures
    // not stored, the pages and answers the readers could not read.
    QString LogFile() const { return m_strAppDir + QStringLiteral("log.err"); }

private:
    IWindowPort& m_port;
};
