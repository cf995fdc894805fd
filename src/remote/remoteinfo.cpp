// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteinfo.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>

#include <QUrl>

#include "net/httprequest.h"
#include "net/urlsource.h"
#include "remote/infotexts.h"
#include "text/ciphertext.h"
#include "text/markertext.h"

namespace
{

// Gzip bodies are inflated; the text is UTF-8 unless the answer says GBK.
constexpr int kServiceText = TEXT_GUNZIP | TEXT_UTF8;
// The largest number the fraction is drawn from.
constexpr int kFractionScale = 32767;
constexpr qsizetype kInfoElements = 7;
constexpr QStringView kInfoSeparator = u"|";

QString Plain(QStringView stored)
{
    return CipherText(stored, CIPHER_DECIPHER);
}

QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A query is joined with "?", or with "&" when the address already has a
// query after its first character.
QString WithQuery(const QString& address, const QString& query)
{
    return address + (address.indexOf(u'?', 1) >= 0 ? u'&' : u'?') + query;
}

// Every request of the exchange is made alike: one attempt, fetch options 0,
// the same header text, time-outs and text options.
class CServiceFetch
{
public:
    CServiceFetch(const CStopSignal* pCancel, std::uint32_t nTimeoutMs)
        : m_request(QString(), QString(), nTimeoutMs)
    {
        m_request.strHeaders = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: .");
        m_request.pCancel = pCancel;
        // One attempt and no pause after it: the window waits for this
        // exchange, and a service that refuses must not delay it.
        m_request.byRetryDelay = 0;
    }

    std::optional<QString> Text(const QString& address)
    {
        m_request.strAddress = address;
        if (!m_source.Fetch(m_request, 0))
            return std::nullopt;
        return m_source.GetBodyText(kServiceText);
    }

private:
    CUrlSource m_source;
    ST_HTTPREQUEST m_request;
};

// The entries a service address leads to. Its answer carries the entry block,
// or the address of an answer that does.
QStringList EntriesOf(CServiceFetch& fetch, const QString& server)
{
    // The fraction ends with a line feed, which must not stand raw in a
    // request line.
    const QString query = QStringLiteral("f=") + Encoded(QStringLiteral("T")) +
                          QStringLiteral("&t=") + Encoded(CRemoteInfo::RandomFraction());
    std::optional<QString> answer = fetch.Text(WithQuery(server, query));
    if (!answer)
        return {};
    const QString blockStart = Plain(kStoredEntriesStart);
    const QString blockEnd = Plain(kStoredEntriesEnd);
    QString block = TextBetween(blockStart, blockEnd, 0, *answer);
    if (block.isEmpty())
    {
        const QString link =
            TextBetween(Plain(kStoredEntriesLinkStart), Plain(kStoredEntriesLinkEnd), 0, *answer);
        if (link.isEmpty())
            return {};
        answer = fetch.Text(link);
        if (!answer)
            return {};
        block = TextBetween(blockStart, blockEnd, 0, *answer);
    }
    block.remove(u'\r');
    block.remove(u'\n');
    QStringList entries;
    SplitText(CipherText(block, CIPHER_DECIPHER), Plain(kStoredEntrySeparator), entries);
    return entries;
}

// The product code goes in for the placeholder before the query is appended;
// an entry naming a ".htm" page is then asked at its ".php" page.
QString EntryAddress(const QString& entry, const QString& productCode)
{
    QString address = entry;
    address.replace(Plain(kStoredCodePlaceholder), Encoded(productCode));
    address = WithQuery(address, Plain(kStoredInfoQuery));
    address.replace(QStringLiteral(".htm?"), QStringLiteral(".php?"));
    return address;
}

// Reads an information answer: its stored form ends at the first "O". Both
// lists are filled only when the answer is complete: seven information
// elements and some site names.
bool ReadInfoAnswer(QString answer, QStringList& info, QStringList& siteNames)
{
    if (answer.indexOf(u'O', 1) < 0)
        return false;
    CutAt(answer, u"O");
    QString text = CipherText(answer, CIPHER_DECIPHER);

    // A backslash before a line feed only marks the line feed as part of
    // the element.
    QString section = TextBetween(Plain(kStoredInfoStart), Plain(kStoredInfoEnd), 0, text);
    section.replace(QStringLiteral("\\\n"), QStringLiteral("\n"));
    QStringList elements;
    SplitText(section, kInfoSeparator, elements);
    if (elements.size() != kInfoElements)
        return false;

    const QString sites = TextBetween(Plain(kStoredSitesStart), Plain(kStoredSitesEnd), 0, text);
    if (sites.isEmpty())
        return false;
    info = std::move(elements);
    SplitText(sites, kInfoSeparator, siteNames);
    return true;
}

} // namespace

CRemoteInfo::CRemoteInfo(QStringList servers) : m_arrServers(std::move(servers)) {}

void CRemoteInfo::RequestInfo(const QString& productCode, QStringList& siteNames,
                              const CStopSignal* pCancel, std::uint32_t nTimeoutMs)
{
    CServiceFetch fetch(pCancel, nTimeoutMs);
    for (qsizetype server = 0; server < m_arrServers.size(); ++server)
    {
        m_nServerNo = static_cast<int>(server + 1);
        const QStringList entries = EntriesOf(fetch, m_arrServers[server]);
        for (qsizetype entry = 0; entry < entries.size(); ++entry)
        {
            m_nEntryNo = static_cast<int>(entry + 1);
            siteNames.clear();
            m_arrInfo.clear();
            const std::optional<QString> answer =
                fetch.Text(EntryAddress(entries[entry], productCode));
            if (answer && ReadInfoAnswer(*answer, m_arrInfo, siteNames))
                return;
        }
    }
}

QString CRemoteInfo::GetInfoItem(qsizetype index) const
{
    if (index < 0 || index >= m_arrInfo.size())
        throw std::out_of_range("information list index out of range");
    return m_arrInfo[index];
}

QString CRemoteInfo::FormatServiceNumbers() const
{
    return QString::asprintf("\tSrv Info:%d_%d", m_nServerNo, m_nEntryNo);
}

QString CRemoteInfo::RandomFraction()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Only the generator's lowest 15 bits are drawn, so that the fraction
    // stays between 0 and 1 whatever the platform's largest random number.
    const int drawn = std::rand() % (kFractionScale + 1);
    return QString::asprintf("%0.16f\n", static_cast<double>(drawn) / kFractionScale);
}
