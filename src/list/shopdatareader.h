// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "list/listread.h"

class CPageForms;
class CVantrelCore;
struct ST_SHOPIDS;

// Reads a Taobao or Tmall shop's items through the shop's own data calls,
// as the shop's page does today: the first page with the shop call, the
// next ones with the item list call, until the shop's count is reached or a
// page brings nothing new. Each item is listed once. The keyword and
// category of a search or category address inside the shop are kept. A
// call the site refuses is told: "需要登录", the check to pass, or the
// service's own words on the status line and in log.err; each cuts the
// reading short.
ST_LISTREAD ShopDataReader(CVantrelCore& core, const CPageForms& forms, const ST_SHOPIDS& ids,
                           const QString& shopAddress);
