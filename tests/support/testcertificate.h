// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// A self-signed certificate and its key, made for an https TestHttpServer
// that answers for the shop hosts. Given in CURL_CA_BUNDLE, the certificate
// is its own authority: libcurl trusts it and checks the host names against
// it as it would a shop's.
struct TestCertificate
{
    QString certificate; // PEM file
    QString key;         // PEM file, unencrypted
    QString error;       // why nothing was made; empty when both files exist
};

// Writes shop.pem and shop.key into folder with the openssl command. The
// certificate names 127.0.0.1 and the Taobao, Tmall, 1688 and Alibaba picture
// hosts (taobao.com and *.taobao.com, *.tmall.com, *.alicdn.com,
// *.taobaocdn.com, 1688.com and *.1688.com), plus extraHosts. A wildcard
// covers one label only, and libcurl takes no wildcard of a single-label
// domain such as "*.example": hosts like "img.example" go in extraHosts.
TestCertificate MakeShopCertificate(const QString& folder, const QStringList& extraHosts = {});
