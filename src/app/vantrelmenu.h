// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <QMenuBar>

#include "settings/datapace.h"
#include "settings/uilanguage.h"

class QAction;

// The main window's menu bar (menu 129): its pop-ups and commands in order,
// with a keyboard accelerator on every pop-up. A chosen command is reported
// by its number; the window marks the option switches when a pop-up opens.
class CVantrelMenu : public QMenuBar
{
    Q_OBJECT

public:
    explicit CVantrelMenu(QWidget* parent);

    // The item of a command number; nullptr for a number not in the menu.
    QAction* Action(int command) const;

    // Pop-up preparation: each option switch gets its check mark exactly when
    // its bit is set in flags; the switches of other sites are greyed. The
    // today's-pages, choice-pictures and main-video switches show the
    // program's own switches and serve every site.
    void PrepareSwitches(std::uint16_t wFlags, int site, bool bTodayPages,
                         bool bChoicePictures = false, bool bMainVideos = false);
    // The language entry marks the language given: the one chosen for the
    // next start, or the one the window speaks.
    void PrepareLanguage(UiLanguage chosen);
    // The pace entry marks the pace the calls go at; none when it is no pace
    // the menu offers.
    void PreparePace(std::optional<DataPace> pace);
    // An entry that opens a page: offered, or greyed with a tooltip that
    // says why.
    void OfferPage(int command, bool bOffered, const QString& whyNot);

signals:
    void Command(int command);
    // A pop-up is about to open: the receiver calls PrepareSwitches.
    void PopupOpening();

private:
    QMenu* AddPopup(const QString& title);
    void AddCommand(QMenu* popup, int command, const QString& text);

    std::map<int, QAction*> m_actions; // owned by their pop-ups
};
