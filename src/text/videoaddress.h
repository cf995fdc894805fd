// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// The address of an item's main video as an answer or a page names it
// ("https://cloud.video.taobao.com/play/u/…/….mp4"): absolute, a
// scheme-less one taking "https:", and only when it is an https address on
// a host of the sites (taobao.com, tmall.com, 1688.com, alicdn.com or a host
// below one of them); empty otherwise. A file of any size may stand behind
// it, so an answer cannot send the download anywhere else.
QString MainVideoAddress(const QString& found);

// The first main video that the script data of a 1688 offer page names
// ("videoUrl" of the main-picture component), by MainVideoAddress; empty
// when it names none that passes.
QString OfferVideoAddress(QStringView page);
