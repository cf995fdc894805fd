// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

class CStopSignal;

// The program's information service: at start-up it names the sites of the
// site box and announces the newest version. The service addresses are asked
// in order; each leads to entries, the addresses of information requests,
// which are asked in order until one gives a complete answer.
class CRemoteInfo
{
public:
    explicit CRemoteInfo(QStringList servers = {});

    // Runs the exchange with the service addresses in order; fills the
    // information list, the numbers and siteNames. Fetches give up at once
    // when pCancel is raised (the window's time limit for start-up);
    // nTimeoutMs bounds each fetch's connect and stall time.
    void RequestInfo(const QString& productCode, QStringList& siteNames,
                     const CStopSignal* pCancel = nullptr, std::uint32_t nTimeoutMs = 20000);

    // Element index of the information list: 0 the newest version's name, 1
    // the address it is obtained from. Throws std::out_of_range outside the list.
    QString GetInfoItem(qsizetype index) const;
    qsizetype InfoCount() const { return m_arrInfo.size(); }

    // A tab and "Srv Info:" with the service address number and the entry number.
    QString FormatServiceNumbers() const;

    // A fraction from 0 to 1 with 16 decimals and a line feed, drawn from the
    // standard generator seeded with the current time in seconds.
    static QString RandomFraction();

    // The service address in use and the entry in use, counted from 1; 0
    // before the first request.
    int ServerNo() const { return m_nServerNo; }
    int EntryNo() const { return m_nEntryNo; }

private:
    QStringList m_arrServers;
    QStringList m_arrInfo; // exactly seven elements after a complete answer, empty otherwise
    int m_nServerNo = 0;
    int m_nEntryNo = 0;
};
