// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include <QString>
#include <QStringView>

// The settings block, stored byte for byte in "soft.dat" (19808 bytes, no
// header, little-endian integers, NUL-terminated UTF-16LE texts in fixed
// fields). The layout is shared with every earlier edition of the file.
static_assert(std::endian::native == std::endian::little,
              "soft.dat is stored in the host's byte order, which must be little-endian");

constexpr int kSiteSlots = 24;
constexpr int kHistoryEntries = 5;
constexpr int kHistoryChars = 400;
constexpr int kNamingChars = 40;
constexpr int kSiteTaobao = 11;

// Option switches of ST_SAVESET::wFlags.
enum : std::uint16_t
{
    SAVE_FIXFORMAT = 0x0001,
    SAVE_FIXORDER = 0x0002,
    SAVE_ORIGNAMEFILE = 0x0004,
    SAVE_THUNDERONLY = 0x0008,
    SAVE_OPENFOLDER = 0x0010,
    SAVE_MAINONLY = 0x0020,
    SAVE_SKIPDONE = 0x0040,
    SAVE_YUPOOBIG = 0x0080,
    SAVE_DESCONLY = 0x0100,
};

// Which history PushHistory changes.
enum : int
{
    HISTORY_URL = 0,
    HISTORY_PATH = 1,
};

struct ST_DOWNSET
{
    std::uint16_t nMinKB;
    std::uint16_t nMaxKB;
    std::uint16_t nThreads;
    std::uint16_t nTimeout;
};

struct ST_SAVESET
{
    char16_t szPrefix[kNamingChars];
    char16_t szSuffix[kNamingChars];
    char16_t szReplaceFrom[kNamingChars];
    char16_t szReplaceTo[kNamingChars];
    char16_t szAlbumPrefix[kNamingChars];
    char16_t szAlbumSuffix[kNamingChars];
    std::uint16_t wFlags;
    std::uint8_t nNameMode;
    std::uint8_t nAlbumMode;
};

struct ST_SOFTDATA
{
    ST_DOWNSET downSet[kSiteSlots];
    ST_SAVESET saveSet[kSiteSlots];
    char16_t szUrlHistory[kHistoryEntries][kHistoryChars];
    char16_t szPathHistory[kHistoryEntries][kHistoryChars];
};

static_assert(sizeof(ST_DOWNSET) == 8);
static_assert(offsetof(ST_DOWNSET, nMinKB) == 0);
static_assert(offsetof(ST_DOWNSET, nMaxKB) == 2);
static_assert(offsetof(ST_DOWNSET, nThreads) == 4);
static_assert(offsetof(ST_DOWNSET, nTimeout) == 6);
static_assert(sizeof(ST_SAVESET) == 484);
static_assert(offsetof(ST_SAVESET, szPrefix) == 0);
static_assert(offsetof(ST_SAVESET, szSuffix) == 80);
static_assert(offsetof(ST_SAVESET, szReplaceFrom) == 160);
static_assert(offsetof(ST_SAVESET, szReplaceTo) == 240);
static_assert(offsetof(ST_SAVESET, szAlbumPrefix) == 320);
static_assert(offsetof(ST_SAVESET, szAlbumSuffix) == 400);
static_assert(offsetof(ST_SAVESET, wFlags) == 480);
static_assert(offsetof(ST_SAVESET, nNameMode) == 482);
static_assert(offsetof(ST_SAVESET, nAlbumMode) == 483);
static_assert(sizeof(ST_SOFTDATA) == 19808);
static_assert(offsetof(ST_SOFTDATA, downSet) == 0);
static_assert(offsetof(ST_SOFTDATA, saveSet) == 192);
static_assert(offsetof(ST_SOFTDATA, szUrlHistory) == 11808);
static_assert(offsetof(ST_SOFTDATA, szPathHistory) == 15808);

// The text of a fixed field, up to its NUL (or the end of the field).
template <std::size_t N> QString FieldText(const char16_t (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return QString(reinterpret_cast<const QChar*>(field), static_cast<qsizetype>(length));
}

// Stores a text in a fixed field, cut to leave room for the NUL; the rest of
// the field is cleared.
template <std::size_t N> void SetFieldText(char16_t (&field)[N], QStringView text)
{
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), N - 1);
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < length ? text[static_cast<qsizetype>(i)].unicode() : char16_t(0);
}

// The name of the settings file in the program folder.
QString SoftDataPath(const QString& strAppDir);

// What LoadSettings found.
enum class SettingsOrigin
{
    NewFile,    // no file: the defaults of a new file were applied
    Loaded,     // the file was read (a short file leaves its tail zero)
    ReadFailed, // the file opened but could not be read; it was left untouched
};

// Reads soft.dat into the block, repairs thread counts and time-outs, applies
// the defaults of a new file and writes the block back (unless reading failed,
// so an unreadable file is never replaced by a blank one).
SettingsOrigin LoadSettings(ST_SOFTDATA& settings, const QString& strAppDir);

// Writes the whole block beside the old file and renames it into place, so a
// failed write never leaves a truncated file. Returns false when nothing was
// written.
bool SaveSettings(const ST_SOFTDATA& settings, const QString& strAppDir);

// Puts a text at the top of the address (HISTORY_URL) or save path
// (HISTORY_PATH) history. False when the text is 400 characters or longer or
// already remembered (ignoring letter case).
bool PushHistory(ST_SOFTDATA& settings, int which, QStringView text);

// Moves a remembered text (ignoring letter case) to the top of its history,
// in the spelling given, so the one used last is the one remembered first.
// False when the text is not remembered or is already at the top as given.
bool RaiseHistory(ST_SOFTDATA& settings, int which, QStringView text);

// Flips an option switch of wFlags. "Only the main pictures" and "only the
// description's pictures" exclude each other: setting one clears the other;
// clearing either touches nothing else.
std::uint16_t ToggleSaveSwitch(std::uint16_t wFlags, std::uint16_t bit);
