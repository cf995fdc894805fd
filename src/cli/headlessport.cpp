// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headlessport.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QRegularExpression>

#include "core/controlids.h"

namespace
{

// Stands in for the window on the command line: a control text set by a job is kept under its id
// and, when it has changed and is not empty, may go to the error stream as a line or as a
// rewritten progress line. The two pattern helpers build their expressions from the translated
// texts, so counts and cool-downs are recognised in the language shown. One plain mutex guards the
// state: the public methods here take it, and WriteLine, WriteProgress and IsDueLine run with it
// held, so they must not lock it again.
constexpr int kBarWidth = 30;

// The download pool's count, "已下载n/m......" or its translation, up to the
// later of its two numbers: the numbers are captured, the words before and
// between them matched as they are. A translation may give the numbers in
// either order.
struct ST_COUNTPATTERN
{
    QRegularExpression expression;
    int nDoneGroup = 1;
    int nTotalGroup = 2;
};

std::optional<ST_COUNTPATTERN> CountPattern()
{
    const QString shown = QCoreApplication::translate("DownPool", "已下载%1/%2......");
    const qsizetype done = shown.indexOf(QStringLiteral("%1"));
    const qsizetype total = shown.indexOf(QStringLiteral("%2"));
    if (done < 0 || total < 0)
        return std::nullopt;
    const bool bDoneFirst = done < total;
    const qsizetype first = bDoneFirst ? done : total;
    const qsizetype second = bDoneFirst ? total : done;
    const QString number = QStringLiteral("(\\d+)");
    ST_COUNTPATTERN pattern;
    // The words are escaped so that a dot or bracket in a translation matches only itself. The 2
    // skips a marker: "已下载%1/%2" has its markers at 3 and 6, so mid(5, 1) is the "/" between them.
    pattern.expression.setPattern(
        u'^' + QRegularExpression::escape(shown.left(first)) + number +
        QRegularExpression::escape(shown.mid(first + 2, second - first - 2)) + number);
    pattern.nDoneGroup = bDoneFirst ? 1 : 2;
    pattern.nTotalGroup = bDoneFirst ? 2 : 1;
    return pattern;
}

// The count as a bar: [#####.....] n/m; any other text as it is.
QString ProgressBar(const QString& text)
{
    const std::optional<ST_COUNTPATTERN> count = CountPattern();
    if (!count)
        return text;
    const QRegularExpressionMatch match = count->expression.match(text);
    // toInt gives 0 for a number too large for int, so a count with such a total is shown as text,
    // as is a total of 0, which could not be divided by.
    const int total = match.hasMatch() ? match.captured(count->nTotalGroup).toInt() : 0;
    if (total <= 0)
        return text;
    const int done = std::min(match.captured(count->nDoneGroup).toInt(), total);
    // Rounded down: 5 of 12 gives 5 * 30 / 12 = 12 marks and 18 dots, and the bar is full only
    // when done equals total.
    const int filled = done * kBarWidth / total;
    return QStringLiteral("[%1%2] %3/%4")
        .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
        .arg(done)
        .arg(total);
}

// A site's cool-down as the status line tells it ("访问过于频繁，N秒后继续"
// or its translation).
bool IsCoolDownLine(const QString& text)
{
    const QString shown = QCoreApplication::translate("PageReading", "访问过于频繁，%1秒后继续");
    const qsizetype number = shown.indexOf(QStringLiteral("%1"));
    if (number < 0)
        return false;
    const QRegularExpression pattern(u'^' + QRegularExpression::escape(shown.left(number)) +
                                     QStringLiteral("\\d+") +
                                     QRegularExpression::escape(shown.mid(number + 2)) + u'$');
    return pattern.match(text).hasMatch();
}

// How often a cool-down that goes on is written again.
constexpr std::chrono::seconds kWaitLineEvery{10};

} // namespace

bool CHeadlessPort::IsDueLine(const QString& text)
{
    if (!IsCoolDownLine(text))
        return true;
    const Clock::time_point now = m_now();
    if (m_lastWaitLine && now - *m_lastWaitLine < kWaitLineEvery)
        return false;
    // Set only when a line is let through: with one line a second from 0 s on, those at 0, 10 and
    // 20 s are written.
    m_lastWaitLine = now;
    return true;
}

void CHeadlessPort::SetControlText(int id, const QString& text)
{
    std::lock_guard lock(m_mutex);
    const bool changed = m_texts[id] != text;
    m_texts[id] = text;
    if (!changed || text.isEmpty())
        return;
    if (id == IDC_STATE2 && m_bTerminal)
        WriteProgress(text);
    else if (id == IDC_STATE1 || (id == IDC_STATE2 && IsDueLine(text)))
        WriteLine(text);
}

void CHeadlessPort::WriteLine(const QString& text)
{
    // A progress text has no line end of its own, so without this the new text would run on behind
    // the bar.
    if (m_bLineOpen)
        m_err << '\n';
    m_bLineOpen = false;
    m_err << text << Qt::endl;
}

void CHeadlessPort::WriteProgress(const QString& text)
{
    // Goes back to the first column and clears to the end of the line, or a shorter text would
    // leave the tail of a longer one.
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
    m_strLastMessage = text;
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
    // Numbers run from 1 again after each ResetGrid, whatever the position is.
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

QString CHeadlessPort::LastMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_strLastMessage;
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
