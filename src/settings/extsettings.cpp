// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/extsettings.h"

#include <QFileInfo>

#include "settings/ini.h"

namespace
{

std::uint8_t TextCodeOf(const QString& value)
{
    if (value.startsWith(u"UTF8"))
        return 2;
    if (value.startsWith(u"ANSI"))
        return 0;
    if (value.startsWith(u"AUTO"))
        return 16;
    if (value.startsWith(u"BIG5"))
        return 8;
    return 0;
}

} // namespace

QString ExtSettingsPath(const QString& strAppDir)
{
    return strAppDir + QStringLiteral("下载器扩展设置.ini");
}

void ReadExtSettings(ST_EXTSETTING& ext, const QString& strAppDir)
{
    ext.nQzoneV2Code = 0;
    ext.nQzoneV3Code = 0;
    ext.bPriceInName = 0;
    ext.nPriceAdjust = 0;
    ext.nInstagramMode = 1;
    const QString path = ExtSettingsPath(strAppDir);
    if (!QFileInfo::exists(path))
        return;

    CIni ini(path);
    const QString ansi = QStringLiteral("ANSI");
    ext.nQzoneV2Code = TextCodeOf(ini.GetString(u"QQ空间", u"V2编码", ansi));
    ext.nQzoneV3Code = TextCodeOf(ini.GetString(u"QQ空间", u"V3编码", ansi));
    ext.nQzoneNameMode = static_cast<std::uint8_t>(ini.GetInt(u"QQ空间", u"取原始名方式", 1));
    ext.bPriceInName =
        ini.GetString(u"淘宝", u"图片名中是否有价格", QStringLiteral("无")).startsWith(u"有") ? 1
                                                                                              : 0;
    ext.nPriceAdjust = static_cast<std::int32_t>(ini.GetInt(u"淘宝", u"价格增减", 0));
    ext.nInstagramMode = static_cast<std::uint8_t>(ini.GetInt(u"Instagram", u"图片获取方式", 1));
}
