// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// What a shop may answer instead of the page asked for: its login page, or
// a verification (a slider to drag) for visitors it takes for a program.
enum class PageGate
{
    None,
    Login,
    Verification,
};

// The gate of an answer: a login page when the answer came from a login
// host (the request was sent on to it), a verification when it came from the
// verification path or carries the slider. Meant for pages in which a
// reader found nothing: a page saved from a browser can carry a slider of a
// side request beside its content.
PageGate DetectPageGate(QStringView finalAddress, QStringView page);

// What the user is told: "需要登录", or "需要验证，请在登录窗口中打开该页面",
// in the user's language.
QString PageGateMessage(PageGate gate);
