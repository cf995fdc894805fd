// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Control numbers of the main window (dialog 102): the vocabulary between the
// jobs and the window.
enum : int
{
    IDC_SAVEPATH = 1000,  // save path box
    IDC_URL = 1001,       // address box
    IDC_SITE = 1002,      // site box
    IDC_GRID = 1003,      // item grid
    IDC_GETLIST = 1004,   // "获取相册": start or stop the list job
    IDC_DOWNLOAD = 1005,  // "下载": start or stop the download job
    IDC_STATE2 = 1006,    // job detail status
    IDC_SETPATH = 1007,   // choose the save folder
    IDC_OPENPATH = 1008,  // open the save folder
    IDC_STATE1 = 1009,    // job phase status
    IDC_ALBUMBOX = 1011,  // group box around the grid, with the item count
    IDC_SELECTALL = 1012, // "全选"
    IDC_NOTICE = 1013,    // start-up notice line
    IDC_PREVIEW = 1014,   // "预览图": thumbnail layout
    IDC_RATING1 = 1027,   // hidden links, enabled and disabled with the jobs
    IDC_RATING2 = 1028,
    IDC_RATING3 = 1029,
    IDC_UPDATELINK = 1030, // "程序有更新"
    IDC_SERVICE = 1031,    // service line
    IDC_MAKERLINK = 1032,  // the maker's site
    IDC_FIND = 1034,       // "查找"
    IDC_LISTTYPE = 1035,   // list type box, visible for site 0 only
    IDC_FILTER = 1036,     // "筛选"
    IDC_EXPORT = 1037,     // "导出"
};

// Window messages of the main window.
enum : int
{
    WM_DOWNLOADDONE = 1437,
    WM_STARTUPDONE = 1439,
};
