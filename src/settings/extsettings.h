// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QString>

// Site options that have no dialog: the user edits them in an INI file in
// the program folder; every list and download job reads it afresh.
struct ST_EXTSETTING
{
    std::uint8_t nQzoneV2Code = 0; // 0 ANSI, 2 UTF-8, 8 Big5, 16 detect
    std::uint8_t nQzoneV3Code = 0;
    std::uint8_t nQzoneNameMode = 1;
    std::uint8_t bPriceInName = 0; // put the item price into picture names
    std::int32_t nPriceAdjust = 0; // added to the price before it goes into a name
    std::uint8_t nInstagramMode = 1;
};

// The extension settings file in the program folder.
QString ExtSettingsPath(const QString& strAppDir);

// Fills ext from the extension settings file; without the file the defaults
// hold (nQzoneNameMode keeps its earlier value).
void ReadExtSettings(ST_EXTSETTING& ext, const QString& strAppDir);
