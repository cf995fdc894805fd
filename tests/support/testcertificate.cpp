// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/testcertificate.h"

#include <QDir>
#include <QProcess>

// Runs the openssl command once to write a self-signed certificate and its unencrypted key into
// the folder, valid for one day. Both paths are filled in before the process starts, so they are
// set even when nothing was written: a caller has to look at the error field first. The host names
// all go into the certificate's subject alternative names, the extra hosts after the fixed ones. A
// command that cannot start or takes over 30 seconds is reported with the process error, one that
// crashes or exits non-zero with what it printed on its error channel.
TestCertificate MakeShopCertificate(const QString& folder, const QStringList& extraHosts)
{
    const QDir dir(folder);
    TestCertificate made{dir.filePath(QStringLiteral("shop.pem")),
                         dir.filePath(QStringLiteral("shop.key")), QString()};
    QStringList names = {QStringLiteral("DNS:taobao.com"),   QStringLiteral("DNS:*.taobao.com"),
                         QStringLiteral("DNS:tmall.com"),    QStringLiteral("DNS:*.tmall.com"),
                         QStringLiteral("DNS:*.alicdn.com"), QStringLiteral("DNS:*.taobaocdn.com"),
                         QStringLiteral("DNS:1688.com"),     QStringLiteral("DNS:*.1688.com"),
                         QStringLiteral("IP:127.0.0.1")};
    for (const QString& host : extraHosts)
        names.append(QStringLiteral("DNS:") + host);

    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), made.key, QStringLiteral("-out"), made.certificate,
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=Kestrow test shops"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + names.join(QLatin1Char(','))});
    if (!openssl.waitForFinished(30000))
        made.error = QStringLiteral("openssl did not finish: ") + openssl.errorString();
    else if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        made.error = QStringLiteral("openssl failed: ") +
                     QString::fromLocal8Bit(openssl.readAllStandardError());
    return made;
}
