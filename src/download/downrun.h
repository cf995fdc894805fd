// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>

#include <QList>
#include <QString>

#include "core/listrecord.h"
#include "download/downstop.h"
#include "settings/softdata.h"
#include "text/pageforms.h"

class IWindowPort;
struct ST_DATAVERDICT;
struct ST_ITEMTASK;

// Which reader reads the job's items: that of Taobao and Tmall items, that
// of 1688 offers, none (a slot without a reader: the items yield nothing),
// or none and each item refused with a message (a slot outside the table).
enum class ItemReader : std::uint8_t
{
    Items,
    Offers,
    None,
    Refused,
};

// What a download job takes of the window and the settings once, at its
// start, for its readers, its naming and its finisher.
struct ST_DOWNINPUTS
{
    ST_DOWNSET downSet{};
    ST_SAVESET rules{}; // the slot's naming rules and options (wFlags)
    bool bPriceInName = false;
    std::int32_t nPriceAdjust = 0;
    bool bChoicePictures = false; // today's items bring their choices' pictures
    bool bMainVideos = false;     // each item's main video is stored after its pictures
    bool bTodayPages = false;
    bool bNewOnly = false; // items whose folder holds their done record are not read
    ItemReader eReader = ItemReader::Items;
    QString strAppKey;               // what the data calls name the program's pages with
    QString strSaveRoot;             // every folder and file of the job lies inside it
    QString strSaveFolder;           // the save root with the list's shop and sub folders
    QString strLogFile;              // names paths refused, pictures not stored, pages not read
    QString strShopDir;              // the list's shop folder, for the naming codes
    QString strKeptOfferPage;        // the page of a single offer the list job read
    QList<ST_PERLISTRECORD> records; // the items the job takes, in its order
    int nSelected = 0;               // items selected, for the naming codes
    int nListed = 0;                 // items in the list, for the naming codes
};

// How the job's readers meet a shop's login or check: tell the user (and
// keep a check's page for the window), and, where a login window exists,
// have the user pass it.
struct ST_DOWNGATE
{
    // In today's mode, a page that came as a login or check page in place of
    // the one asked for (askedAddress, whose host a check slows); true when
    // it did and the user was told.
    std::function<bool(const QString& askedAddress, const QString& finalAddress,
                       const QString& page)>
        tellPage;
    // A data call that wants a login or a check, or that the site kept
    // refusing; true when it did and the user was told.
    std::function<bool(const ST_DATAVERDICT& verdict, const QString& address)> tellData;
    // What a data client of the item at address calls to have the user pass
    // a login or a check; empty: no login window.
    std::function<std::function<bool(const ST_DATAVERDICT&)>(const QString& address)> passer;
};

// One download job as its readers, its naming, its finisher and its sink
// see it: the inputs taken at its start, the window for status lines and
// messages, the gate, and the one stop of the job.
class CDownRun
{
public:
    CDownRun(ST_DOWNINPUTS inputs, IWindowPort& port, ST_DOWNGATE gate, CDownStop& stop);
    CDownRun(const CDownRun&) = delete;
    CDownRun& operator=(const CDownRun&) = delete;

    const ST_DOWNINPUTS& Inputs() const { return m_inputs; }
    const ST_SAVESET& Rules() const { return m_inputs.rules; }
    const CPageForms& Forms() const { return m_forms; }
    const ST_DOWNGATE& Gate() const { return m_gate; }
    // The record of the item a task reads.
    const ST_PERLISTRECORD& Record(const ST_ITEMTASK& task) const;

    void ShowStatus(int control, const QString& text) const;
    void TellUser(const QString& message) const;
    // Tells the seconds left of a site's cool-down on the status line.
    std::function<void(int)> CoolDownTeller() const;

    // Stops the job (see CDownStop); false when it was stopped already.
    bool Stop(DownStop reason) { return m_stop.Stop(reason); }
    bool IsStopped() const { return m_stop.IsStopped(); }
    const CStopSignal* StopSignal() const { return m_stop.Signal(); }
    CDownStop& StopOwner() { return m_stop; }

private:
    const ST_DOWNINPUTS m_inputs;
    const CPageForms m_forms;
    IWindowPort& m_port;
    const ST_DOWNGATE m_gate;
    CDownStop& m_stop;
};

// The stop a shop's gate asks for: a login, a check, or a site that keeps
// refusing; None for any other answer.
DownStop GateStop(const ST_DATAVERDICT& verdict);
DownStop PageGateStop(const QString& finalAddress, const QString& page);
