#include "cli/headlessport.h"

#include "core/controlids.h"

void CHeadlessPort::SetControlText(int id, const QString& text)
{
    std::lock_guard lock(m_mutex);
    const bool changed = m_texts[id] != text;
    m_texts[id] = text;
    if (changed && !text.isEmpty() && (id == IDC_STATE1 || id == IDC_STATE2))
    {
        m_err << text << Qt::endl;
    }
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
    m_err << text << Qt::endl;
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
