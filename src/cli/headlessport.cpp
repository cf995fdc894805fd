// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headlessport.h"

#include <algorithm>

#include <QRegularExpression>

#include "core/controlids.h"

namespace
{

constexpr int kBarWidth = 30;

// "已下载n/m......" as a bar: [#####.....] n/m
QString ProgressBar(const QString& text)
{
    static const QRegularExpression count(QStringLiteral("^已下载(\\d+)/(\\d+)"));
    const QRegularExpressionMatch match = count.match(text);
    const int total = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (total <= 0)
        return text;
    const int done = std::min(match.captured(1).toInt(), total);
    const int filled = done * kBarWidth / total;
    return QStringLiteral("[%1%2] %3/%4")
        .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
        .arg(done)
        .arg(total);
}

} // namespace

void CHeadlessPort::SetControlText(int id, const QString& text)
{
    std::lock_guard lock(m_mutex);
    const bool changed = m_texts[id] != text;
    m_texts[id] = text;
    if (!changed || text.isEmpty())
        return;
    if (id == IDC_STATE2 && m_bTerminal)
        WriteProgress(text);
    else if (id == IDC_STATE1 || id == IDC_STATE2)
        WriteLine(text);
}

void CHeadlessPort::WriteLine(const QString& text)
{
    if (m_bLineOpen)
        m_err << '\n';
    m_bLineOpen = false;
    m_err << text << Qt::endl;
}

void CHeadlessPort::WriteProgress(const QString& text)
{
    m_err << "\r\033[K" << ProgressBar(text);
    m_err.flush();
    m_bLineOpen = true;
}

void CHeadlessPort::EndProgress()
{
    std::lock_guard lock(m_mutex);
    if (m_bLineOpen)
        m_err << Qt::endl;
    m_bLineOpen = false;
}

QString CHeadlessPort::ControlText(int id)
{
    std::lock_guard lock(m_mutex);
    return m_texts[id];
}

void CHeadlessPort::MessageBox(const QString& text)
{
    std::lock_guard lock(m_mutex);
    ++m_nMessages;
    WriteLine(text);
}

void CHeadlessPort::ResetGrid()
{
    std::lock_guard lock(m_mutex);
    m_rows.clear();
}

void CHeadlessPort::AppendGridRow(int position, const QStringList&)
{
    std::lock_guard lock(m_mutex);
    m_rows.push_back({static_cast<int>(m_rows.size()) + 1, position});
}

std::vector<CHeadlessPort::Row> CHeadlessPort::Rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

int CHeadlessPort::MessageCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nMessages;
}

void CHeadlessPort::DownloadDone(int, int)
{
    std::lock_guard lock(m_mutex);
    ++m_nDownloads;
}

int CHeadlessPort::DownloadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nDownloads;
}

QList<int> CHeadlessPort::SelectedGridItems()
{
    std::lock_guard lock(m_mutex);
    return m_selected;
}

void CHeadlessPort::SelectItems(const QList<int>& positions)
{
    std::lock_guard lock(m_mutex);
    m_selected = positions;
}
