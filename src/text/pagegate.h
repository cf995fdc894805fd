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

// Whether address is one of the sites' check pages: a page on the
// verification path of their hosts, or on a host that serves nothing but
// checks (punish.taobao.com, punish.tmall.com, bixi.alicdn.com/punish/),
// whatever it asks of the visitor (a slider, or action=deny).
bool IsCheckPageAddress(QStringView address);

// The gate of an answer: a login page when the answer came from a login
// host (the request was sent on to it), a verification when it came from a
// check page or carries the slider. Meant for pages in which a
// reader found nothing: a page saved from a browser can carry a slider of a
// side request beside its content.
PageGate DetectPageGate(QStringView finalAddress, QStringView page);

// What the user is told: "需要登录", or "需要验证，请在登录窗口中打开该页面",
// in the user's language.
QString PageGateMessage(PageGate gate);
