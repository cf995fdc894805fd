// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/bodytext.h"

#include "net/bodycut.h"
#include "net/gunzip.h"
#include "net/urlsource.h"
#include "text/codepage.h"
#include "text/entities.h"

namespace
{

constexpr char16_t kDelete = 0x7F;

// The program's ANSI conversion (GBK). With bKeepNul, NUL bytes do not end
// the text: they and every DEL character disappear.
QString AnsiText(QByteArray bytes, bool bKeepNul)
{
    if (!bKeepNul)
        return BytesToWide(bytes, CP_ANSI);
    // NULs turn into DEL before the conversion, which would end the text at the first one; a
    // single removal then clears both.
    bytes.replace('\0', static_cast<char>(kDelete));
    QString text = BytesToWide(bytes, CP_ANSI);
    text.remove(QChar(kDelete));
    return text;
}

} // namespace

bool LooksLikeUtf8(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    // Continuation bytes the current sequence still owes.
    int expected = 0;
    bool allAscii = true;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            allAscii = false;
        if (expected > 0)
        {
            if (byte < 0x80 || byte > 0xBF)
                return false;
            --expected;
            continue;
        }
        if (byte < 0x80)
            continue;
        if (byte <= 0xBF)
            return false;
        // The lead byte sets the count: E4 BD A0 asks for two, gets them and passes, while C4 E3
        // fails, as E3 is no continuation byte.
        if (byte <= 0xDF)
            expected = 1;
        else if (byte <= 0xEF)
            expected = 2;
        else if (byte <= 0xF7)
            expected = 3;
        else if (byte == 0xFC || byte == 0xFD)
            expected = 5;
        else
            expected = 4;
    }
    return expected == 0 && !allAscii;
}

const QByteArray& CUrlSource::InflatedBody() const
{
    if (!m_bGzip)
        return m_body;
    // The same data pointer and size count as the same body, without a look at the bytes; a copied
    // QByteArray shares its data, so the pointers agree until m_body gets another buffer.
    const bool bSameBody = m_inflated.from.constData() == m_body.constData() &&
                           m_inflated.from.size() == m_body.size();
    if (!bSameBody)
    {
        m_inflated.from = m_body;
        m_inflated.bytes.clear();
        Gunzip(m_body.constData(), m_body.size(), m_inflated.bytes);
    }
    return m_inflated.bytes;
}

QString CUrlSource::GetBodyText(int options) const
{
    // A copy of its own: the cut below leaves m_body and the kept inflated body whole.
    QByteArray bytes = (options & TEXT_GUNZIP) ? InflatedBody() : m_body;

    // During the transfer the cut markers skip compressed bodies; they apply
    // to the inflated text here.
    if (m_bGzip)
        ApplyCutMarkers(bytes, m_cutStart, m_cutEnd);

    // A GBK charset in the headers beats the options, whose order here decides when several are
    // set; TEXT_KEEPNUL counts in that first branch alone.
    QString text;
    if (m_strRawHeaders.contains(u"charset=GBK"))
        text = AnsiText(bytes, options & TEXT_KEEPNUL);
    else if (options & TEXT_UTF8)
        text = BytesToWide(bytes, CP_UTF8);
    else if (options & TEXT_EUCKR)
        text = BytesToWide(bytes, CP_EUCKR);
    else if (options & TEXT_BIG5)
        text = BytesToWide(bytes, CP_BIG5);
    else if ((options & TEXT_AUTOUTF8) && LooksLikeUtf8(bytes))
        text = BytesToWide(bytes, CP_UTF8);
    else
        text = AnsiText(bytes, false);
    // Entities come last, since they are read from characters, not bytes.
    DecodeEntities(text);
    return text;
}
