// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/aria2failuretext.h"

#include <QCoreApplication>

#include "net/failurewords.h"
#include "text/logsecrets.h"

QString Aria2FailureText(const ST_ARIA2REPLY& reply)
{
    switch (reply.eFailure)
    {
    case Aria2Failure::Unauthorized:
        return QCoreApplication::translate("Aria2Handoff", "aria2令牌错误");
    case Aria2Failure::Foreign:
        return QCoreApplication::translate("Aria2Handoff", "aria2的回答无法识别");
    case Aria2Failure::TooLarge:
        return QCoreApplication::translate("Aria2Handoff", "aria2的回答过大");
    case Aria2Failure::Unreachable:
        return QCoreApplication::translate("Aria2Handoff", "无法连接aria2：%1")
            .arg(TransferFailureWords(reply.nCurlError, reply.strText));
    default:
        return QCoreApplication::translate("Aria2Handoff", "无法连接aria2：%1")
            .arg(WithoutSecrets(reply.strText));
    }
}
