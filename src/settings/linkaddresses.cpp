#include "settings/linkaddresses.h"

#include <QFileInfo>
#include <QUrl>

#include "settings/extsettings.h"
#include "settings/ini.h"
#include "text/ciphertext.h"

namespace
{

struct ST_LINKDEFAULT
{
    const char16_t* key;
    const char16_t* address; // plain, or enciphered when bStored
    bool bStored;
};

// In the order of LinkAddress. The program's own pages are kept enciphered,
// as its other texts are.
const ST_LINKDEFAULT kLinkDefaults[] = {
    {u"QQ空间登录", u"http://user.qzone.qq.com/", false},
    {u"腾讯微博登录", u"http://t.qq.com/", false},
    {u"百度登录", u"http://hi.baidu.com/", false},
    {u"网易登录", u"http://reg.163.com/", false},
    {u"人人登录", u"http://www.renren.com/", false},
    {u"又拍登录", u"http://www.yupoo.com/account/login/", false},
    {u"美空登录", u"http://www.moko.cc/jsps/common/login.jsp?tourl=http%3A//www.moko.cc/", false},
    {u"新浪微博登录", u"http://weibo.com/", false},
    {u"淘宝登录", u"https://login.taobao.com/member/login.jhtml", false},
    {u"56登录", u"http://user.56.com/login/", false},
    {u"虎扑登录", u"http://passport.hupu.com/login", false},
    {u"主页", u"442E7D4F4909002D47404431442D5E7F53483D3E373A747B", true},
    {u"使用说明", u"442E7D4F4909002D47404431442D5E7F53483D3E373A747B5A682F5D65", true},
    {u"文件处理", u"442E7D4F4909002D47404431442D5E7F53483D3E373A747B46622C413916", true},
    {u"问题反馈", u"442E7D4F4909002D47404431442D5E7F53483D3E373A747B546826492858276403", true},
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
    const ST_LINKDEFAULT& entry = DefaultOf(which);
    QString address = QString::fromUtf16(entry.address);
    if (entry.bStored)
        address = CipherText(address, CIPHER_DECIPHER);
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
