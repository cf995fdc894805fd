// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>

#include "text/codepage.h"

QString GetClipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return {};
    return BytesToWide(WideToGbk(clipboard->text()), CP_GBK);
}
