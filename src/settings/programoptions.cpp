// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/programoptions.h"

#include <utility>

#include <QFileInfo>
#include <QStringList>

#include "settings/ini.h"
#include "text/partfile.h"

namespace
{

constexpr QStringView kPagesSection = u"页面";
constexpr QStringView kTodayPagesKey = u"读取新版页面";
constexpr QStringView kChoicePicturesKey = u"下载颜色分类图片";
constexpr QStringView kMainVideosKey = u"下载主图视频";
constexpr QStringView kDataSection = u"数据服务";
constexpr QStringView kGapKey = u"间隔毫秒";
constexpr QStringView kJitterKey = u"随机毫秒";
constexpr QStringView kAppKeyKey = u"appKey";
constexpr QStringView kUserAgentKey = u"浏览器标识";
constexpr QStringView kBatchSection = u"批量下载";
constexpr QStringView kBatchPauseKey = u"店铺间隔毫秒";
constexpr QStringView kBatchJitterKey = u"店铺随机毫秒";
constexpr QStringView kWindowSection = u"界面";
constexpr QStringView kLanguageKey = u"语言";
constexpr QStringView kAria2Section = u"aria2";
constexpr QStringView kAria2EnabledKey = u"启用";
constexpr QStringView kAria2AddressKey = u"地址";
constexpr QStringView kAria2SecretKey = u"令牌";
constexpr QStringView kAria2SaveDirKey = u"保存路径";
// A pace beyond a minute between calls would stall a shop for hours.
constexpr int kLongestGapMs = 60000;
// Nor is a pause between shops longer than an hour meant.
constexpr int kLongestBatchPauseMs = 3600000;

int Within(std::uint32_t value, int fallback)
{
    return value <= kLongestGapMs ? static_cast<int>(value) : fallback;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A value as one line of the file: a line break in it would start a line
// of its own.
QString OneLine(QString value)
{
    value.remove(u'\r');
    value.remove(u'\n');
    return value;
}

} // namespace

QString ProgramOptionsPath(const QString& strAppDir)
{
    return strAppDir + QStringLiteral("kestrow.ini");
}

ST_PROGRAMOPTIONS ReadProgramOptions(const QString& strAppDir)
{
    ST_PROGRAMOPTIONS options;
    const QString path = ProgramOptionsPath(strAppDir);
    if (!QFileInfo::exists(path))
        return options;
    CIni ini(path);
    options.bTodayPages = ini.GetInt(kPagesSection, kTodayPagesKey, 0) != 0;
    options.bChoicePictures = ini.GetInt(kPagesSection, kChoicePicturesKey, 0) != 0;
    options.bMainVideos = ini.GetInt(kPagesSection, kMainVideosKey, 0) != 0;
    const int earlierMs = DataPaceGapMs(DataPace::Fast);
    options.nDataGapMs = Within(ini.GetInt(kDataSection, kGapKey, earlierMs), earlierMs);
    options.nDataJitterMs = Within(ini.GetInt(kDataSection, kJitterKey, earlierMs), earlierMs);
    if (const QString key = ini.GetString(kDataSection, kAppKeyKey, QString()).trimmed();
        !key.isEmpty())
        options.strDataAppKey = key;
    if (const QString agent = ini.GetString(kPagesSection, kUserAgentKey, QString()).trimmed();
        !agent.isEmpty())
        options.strUserAgent = agent;
    for (auto [key, value] : {std::pair{kBatchPauseKey, &options.nBatchPauseMs},
                              std::pair{kBatchJitterKey, &options.nBatchJitterMs}})
    {
        if (const std::uint32_t kept =
                ini.GetInt(kBatchSection, key, static_cast<std::uint32_t>(*value));
            kept <= static_cast<std::uint32_t>(kLongestBatchPauseMs))
            *value = static_cast<int>(kept);
    }
    options.uiLanguage = UiLanguageNamed(ini.GetString(kWindowSection, kLanguageKey, QString()))
                             .value_or(options.uiLanguage);
    options.aria2.bEnabled = ini.GetInt(kAria2Section, kAria2EnabledKey, 0) != 0;
    options.aria2.strAddress = ini.GetString(kAria2Section, kAria2AddressKey, QString()).trimmed();
    options.aria2.strSecret = ini.GetString(kAria2Section, kAria2SecretKey, QString());
    options.aria2.strSaveDir = ini.GetString(kAria2Section, kAria2SaveDirKey, QString()).trimmed();
    return options;
}

bool SaveProgramOptions(const ST_PROGRAMOPTIONS& options, const QString& strAppDir)
{
    const QStringList lines = {
        QStringLiteral("; Kestrow's own switches (soft.dat keeps the others)"),
        QStringLiteral("[%1]").arg(kPagesSection),
        QStringLiteral("%1=%2").arg(kTodayPagesKey, Flag(options.bTodayPages)),
        QStringLiteral("%1=%2").arg(kChoicePicturesKey, Flag(options.bChoicePictures)),
        QStringLiteral("%1=%2").arg(kMainVideosKey, Flag(options.bMainVideos)),
        QStringLiteral("%1=%2").arg(kUserAgentKey, options.strUserAgent),
        QStringLiteral("[%1]").arg(kDataSection),
        QStringLiteral("%1=%2").arg(kGapKey).arg(options.nDataGapMs),
        QStringLiteral("%1=%2").arg(kJitterKey).arg(options.nDataJitterMs),
        QStringLiteral("%1=%2").arg(kAppKeyKey, options.strDataAppKey),
        QStringLiteral("[%1]").arg(kBatchSection),
        QStringLiteral("%1=%2").arg(kBatchPauseKey).arg(options.nBatchPauseMs),
        QStringLiteral("%1=%2").arg(kBatchJitterKey).arg(options.nBatchJitterMs),
        QStringLiteral("[%1]").arg(kWindowSection),
        QStringLiteral("%1=%2").arg(kLanguageKey, UiLanguageName(options.uiLanguage)),
        QStringLiteral("[%1]").arg(kAria2Section),
        QStringLiteral("%1=%2").arg(kAria2EnabledKey, Flag(options.aria2.bEnabled)),
        QStringLiteral("%1=%2").arg(kAria2AddressKey, OneLine(options.aria2.strAddress)),
        QStringLiteral("%1=%2").arg(kAria2SecretKey, OneLine(options.aria2.strSecret)),
        QStringLiteral("%1=%2").arg(kAria2SaveDirKey, OneLine(options.aria2.strSaveDir)),
    };
    // Only its owner may read the file: it holds the daemon's secret.
    return SaveFileAtomically(ProgramOptionsPath(strAppDir), (lines.join(u'\n') + u'\n').toUtf8(),
                              0600);
}
