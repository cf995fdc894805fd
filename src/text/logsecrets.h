// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

// A text as a log file, a page dump or a status line may keep it: without
// the values of cookies and tokens. Gone are the values of cookie headers
// and fields ("Cookie: …", "Set-Cookie: …", "\"cookie\": \"…\""), of token
// fields ("token:…", "_tb_token_=…", "\"token\":\"…\""), and every value
// the secret source names wherever it stands. Each value becomes "***".
QString WithoutSecrets(QString text);

// The values no log may hold, asked for at each WithoutSecrets (the
// cookies of the logins); the network's set-up gives it. Values shorter
// than a few characters are no secrets and are kept, so that a dump stays
// readable.
void SetSecretValueSource(std::function<QList<QByteArray>()> source);
