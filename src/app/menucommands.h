// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "settings/softdata.h"

// Command numbers of the main window's menu (menu 129). The commands from
// ID_FIRSTCOMMAND to ID_LASTCOMMAND go to one handler; a number without an
// action does nothing.
enum : int
{
    ID_FIRSTCOMMAND = 32772,
    ID_FEEDBACK = 32772,     // "问题反馈"
    ID_ENQUIRIES = 32773,    // "软件咨询"
    ID_SKIPDONE = 32774,     // "不下载以前下载过的图片"
    ID_ABOUT = 32775,        // "版本信息"
    ID_YUPOOBIG = 32776,     // "又拍相册下载大图…"
    ID_DOWNSET = 32778,      // "下载参数设置"
    ID_SAVESET = 32779,      // "文件名设置"
    ID_LOGINQZONE = 32781,   // "QQ空间/QQ群"
    ID_LOGINTWEIBO = 32782,  // "腾讯微博…"
    ID_LOGINBAIDU = 32789,   // "百度"
    ID_LOGINNETEASE = 32790, // "网易"
    ID_LOGINRENREN = 32791,  // "人人"
    ID_LOGINYUPOO = 32792,   // "又拍…"
    ID_LOGINMOKO = 32793,    // "美空"
    ID_LOGINWEIBO = 32794,   // "新浪微博…"
    ID_LOGINCUSTOM = 32795,  // "自定义登录"
    ID_FIXORDER = 32799,     // "修正图片顺序"
    ID_FIXFORMAT = 32800,    // "修正图片格式"
    ID_THUNDERONLY = 32802,  // "只生成迅雷下载列表"
    ID_LOGINTAOBAO = 32803,  // "淘宝…"
    ID_ORIGNAMEFILE = 32804, // "生成图片原始名文件"
    ID_INSTRUCTIONS = 32806, // "使用说明"
    ID_FILETOOLS = 32807,    // "文件处理"
    ID_MAINONLY = 32808,     // "只下载淘宝宝贝主图"
    ID_EXPORTLIST = 32809,   // "导出下载文件"
    ID_EXPORTTHUNDER = 32810, // "导出迅雷下载列表"
    ID_IMPORTLIST = 32811,   // "导入下载文件并开始下载"
    ID_OPENFOLDER = 32812,   // "下载完成后打开保存路径"
    ID_LOGIN56 = 32813,      // "56"
    ID_DESCONLY = 32814,     // "只下载宝贝描述里的图片"
    ID_LOGINHUPU = 32815,    // "虎扑"
    ID_TODAYPAGES = 32816,   // "读取新版页面"
    ID_CHOICEPICTURES = 32817, // "下载颜色分类图片"
    ID_LANGCHINESE = 32818,  // "中文", under "界面语言 / Language"
    ID_LANGENGLISH = 32819,  // "English", under "界面语言 / Language"
    ID_ARIA2 = 32820,        // "下载到aria2"
    ID_PACESLOW = 32821,     // "慢", under "访问速度"
    ID_PACENORMAL = 32822,   // "中", under "访问速度"
    ID_PACEFAST = 32823,     // "快", under "访问速度"
    ID_MAINVIDEOS = 32824,   // "下载主图视频"
    ID_BATCH = 32825,        // "批量下载…"
    ID_LASTCOMMAND = 32825,
};

// The option switches: each command flips one bit of the current slot's
// wFlags. ID_TODAYPAGES, ID_CHOICEPICTURES and ID_MAINVIDEOS are switches of the program,
// not of a slot: they are kept in kestrow.ini and have no bit here.
struct ST_SWITCHCOMMAND
{
    int command;
    std::uint16_t bit;
};

inline constexpr ST_SWITCHCOMMAND kSwitchCommands[] = {
    {ID_THUNDERONLY, SAVE_THUNDERONLY}, {ID_ORIGNAMEFILE, SAVE_ORIGNAMEFILE},
    {ID_FIXORDER, SAVE_FIXORDER},       {ID_FIXFORMAT, SAVE_FIXFORMAT},
    {ID_SKIPDONE, SAVE_SKIPDONE},       {ID_OPENFOLDER, SAVE_OPENFOLDER},
    {ID_MAINONLY, SAVE_MAINONLY},       {ID_DESCONLY, SAVE_DESCONLY},
    {ID_YUPOOBIG, SAVE_YUPOOBIG},
};

// The bit a switch command flips; 0 for any other command.
constexpr std::uint16_t SwitchBit(int command)
{
    for (const ST_SWITCHCOMMAND& entry : kSwitchCommands)
    {
        if (entry.command == command)
            return entry.bit;
    }
    return 0;
}
