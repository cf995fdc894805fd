// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/loginaddress.h"

#include "app/menucommands.h"
#include "settings/linkaddresses.h"

namespace
{

struct ST_LOGINENTRY
{
    int command;
    LinkAddress address;
};

const ST_LOGINENTRY kLoginEntries[] = {
    {ID_LOGINQZONE, LinkAddress::QzoneLogin},   {ID_LOGINTWEIBO, LinkAddress::TencentWeiboLogin},
    {ID_LOGINBAIDU, LinkAddress::BaiduLogin},   {ID_LOGINNETEASE, LinkAddress::NeteaseLogin},
    {ID_LOGINRENREN, LinkAddress::RenrenLogin}, {ID_LOGINYUPOO, LinkAddress::YupooLogin},
    {ID_LOGINMOKO, LinkAddress::MokoLogin},     {ID_LOGINWEIBO, LinkAddress::SinaWeiboLogin},
    {ID_LOGINTAOBAO, LinkAddress::TaobaoLogin}, {ID_LOGIN56, LinkAddress::Login56},
    {ID_LOGINHUPU, LinkAddress::HupuLogin},     {ID_LOGINCUSTOM, LinkAddress::Home},
};

} // namespace

QString LoginStartAddress(int command, const QString& strAppDir, const QString& qqNumber)
{
    for (const ST_LOGINENTRY& entry : kLoginEntries)
    {
        if (entry.command != command)
            continue;
        QString address = ReadLinkAddress(entry.address, strAppDir);
        if (command == ID_LOGINQZONE)
            address += qqNumber;
        return address;
    }
    return {};
}

QString QzoneNumber(const QString& addressText, bool bQzoneListShown)
{
    const QString text = addressText.trimmed();
    if (!bQzoneListShown || text.isEmpty())
        return {};
    for (const QChar c : text)
    {
        if (c < u'0' || c > u'9')
            return {};
    }
    return text;
}
