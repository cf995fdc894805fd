// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/linkaddresses.h"

#include <QFileInfo>
#include <QUrl>

#include "settings/extsettings.h"
#include "settings/ini.h"

namespace
{

struct ST_LINKDEFAULT
{
    const char16_t* key;
    const char16_t* address; // empty: no built-in address
};

// In the order of LinkAddress. The program has no web pages of its own yet:
// those entries have no built-in address until an installation names one.
const ST_LINKDEFAULT kLinkDefaults[] = {
    {u"QQ空间登录", u"http://user.qzone.qq.com/"},
    {u"腾讯微博登录", u"http://t.qq.com/"},
    {u"百度登录", u"http://hi.baidu.com/"},
    {u"网易登录", u"http://reg.163.com/"},
    {u"人人登录", u"http://www.renren.com/"},
    {u"又拍登录", u"http://www.yupoo.com/account/login/"},
    {u"美空登录", u"http://www.moko.cc/jsps/common/login.jsp?tourl=http%3A//www.moko.cc/"},
    {u"新浪微博登录", u"http://weibo.com/"},
    {u"淘宝登录", u"https://login.taobao.com/member/login.jhtml"},
    {u"56登录", u"http://user.56.com/login/"},
    {u"虎扑登录", u"http://passport.hupu.com/login"},
    {u"主页", u""},
    {u"使用说明", u""},
    {u"文件处理", u""},
    {u"问题反馈", u""},
};

const ST_LINKDEFAULT& DefaultOf(LinkAddress which)
{
    return kLinkDefaults[static_cast<int>(which)];
}

} // namespace

QString LinkAddressKey(LinkAddress which)
{
    return QString::fromUtf16(DefaultOf(which).key);
}

QString ReadLinkAddress(LinkAddress which, const QString& strAppDir)
{
    const QString address = QString::fromUtf16(DefaultOf(which).address);
    const QString path = ExtSettingsPath(strAppDir);
    if (!QFileInfo::exists(path))
        return address;
    CIni ini(path);
    return ini.GetString(u"网址", LinkAddressKey(which), address);
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
