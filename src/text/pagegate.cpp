// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pagegate.h"

#include <QCoreApplication>
#include <QUrl>

namespace
{

// Hosts whose first label is one of these are login hosts
// (login.taobao.com, login.tmall.com, login.1688.com, passport.alibaba.com).
constexpr QStringView kLoginLabels[] = {u"login.", u"passport."};

// The path a shop sends a request it wants verified to.
constexpr QStringView kVerificationPath = u"/_____tmd_____/";

// The hosts that serve the sites' check pages alone.
constexpr QStringView kCheckHosts[] = {u"punish.taobao.com", u"punish.tmall.com"};
// The content host whose punish folder serves them too.
constexpr QStringView kCheckContentHost = u"bixi.alicdn.com";
constexpr QStringView kCheckContentPath = u"/punish/";

// What the slider page itself carries: its configuration and its element.
constexpr QStringView kSliderMarkers[] = {u"\"action\":\"captcha\"", u"NCAPPKEY", u"nc_1_n1z"};

} // namespace

bool IsCheckPageAddress(QStringView address)
{
    if (address.contains(kVerificationPath))
        return true;
    const QUrl url(address.toString());
    const QString host = url.host();
    for (QStringView checkHost : kCheckHosts)
    {
        if (host == checkHost)
            return true;
    }
    return host == kCheckContentHost && url.path().startsWith(kCheckContentPath);
}

PageGate DetectPageGate(QStringView finalAddress, QStringView page)
{
    const QString host = QUrl(finalAddress.toString()).host();
    for (QStringView label : kLoginLabels)
    {
        if (host.startsWith(label))
            return PageGate::Login;
    }
    if (IsCheckPageAddress(finalAddress))
        return PageGate::Verification;
    for (QStringView marker : kSliderMarkers)
    {
        if (page.contains(marker))
            return PageGate::Verification;
    }
    return PageGate::None;
}

QString PageGateMessage(PageGate gate)
{
    switch (gate)
    {
    case PageGate::Login:
        return QCoreApplication::translate("PageGate", "需要登录");
    case PageGate::Verification:
        return QCoreApplication::translate("PageGate", "需要验证，请在登录窗口中打开该页面");
    case PageGate::None:
        break;
    }
    return {};
}
