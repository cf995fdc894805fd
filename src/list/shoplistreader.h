#pragma once

#include <QString>

class CVantrelCore;

// Reads a Taobao or Tmall listing page by page (or a single item page) into
// the item list, with the shop's folder names.
void ShopListReader(const QString& address, CVantrelCore& core);
