// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgfind.h"

#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "app/gridfind.h"
#include "app/messagebox.h"
#include "app/mygridctrl.h"
#include "app/pushbutton.h"

// Runs one small search window in two modes on the same controls. The constructor lays out find
// mode and remembers the window's size and the place of the next button; SetFindMode derives
// either layout from these. In find mode the buttons lead to Find, which searches m_pGrid and so
// needs the grid set beforehand; in filter mode OnNext keeps the keyword and accepts. ShowHeading
// tells the outcome of a search, and a changed keyword or option puts the title back. The paint
// and mouse handlers supply the border and the dragging that a frameless window lacks.
CDlgFind::CDlgFind(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("相册搜索"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_showMessage = [this](const QString& text) { ShowMessageBox(*this, text); };
    CreateControls();
    SetFindMode(true);
}

void CDlgFind::CreateControls()
{
    // Created in the order of the Tab key; "×" comes last although it sits
    // at the top.
    m_pHeading = m_controls.Place(-1, new QLabel(windowTitle(), this), 18, 4, 94, 9);
    m_pHeading->setAlignment(Qt::AlignCenter);
    m_controls.Place(-1, new QLabel(tr("关键字:"), this), 7, 20, 28, 8);
    m_controls.Place(IDC_KEYWORD, new QLineEdit(this), 38, 18, 85, 12);
    m_controls.Place(IDC_MATCHCASE, new QCheckBox(tr("区分大小写"), this), 7, 35, 56, 10);
    m_controls.Place(IDC_WHOLEWORD, new QCheckBox(tr("全字匹配"), this), 68, 35, 55, 10);
    auto* previous =
        m_controls.Place(IDC_PREVIOUS, new CPushButton(tr("上一个"), this), 17, 52, 46, 14);
    // The button starts without a caption; SetFindMode gives it the one for the mode.
    auto* next = m_controls.Place(IDC_NEXT, new CPushButton(this), 67, 52, 46, 14);
    next->setDefault(true);
    auto* close = m_controls.Place(IDC_CLOSE, new QToolButton(this), 112, 1, 17, 12);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    m_controls.Arrange(130, 71);
    // Size and place are taken after Arrange, which settles both. SetFindMode reckons from these
    // kept values and not from the current ones, so switching modes back and forth does not add up
    // shifts.
    m_findSize = size();
    m_nextPlace = next->pos();

    connect(previous, &QPushButton::clicked, this, [this] { Find(false); });
    // A changed search is not the one that found nothing.
    connect(static_cast<QLineEdit*>(Control(IDC_KEYWORD)), &QLineEdit::textChanged, this,
            [this] { ShowHeading(false); });
    for (const int id : {IDC_MATCHCASE, IDC_WHOLEWORD})
        connect(static_cast<QCheckBox*>(Control(id)), &QCheckBox::toggled, this,
                [this] { ShowHeading(false); });
    connect(next, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(close, &QToolButton::clicked, this, &CDlgFind::reject);
}

void CDlgFind::SetFindMode(bool bFindMode)
{
    m_bFindMode = bFindMode;
    for (const int id : {IDC_MATCHCASE, IDC_WHOLEWORD, IDC_PREVIOUS})
        Control(id)->setVisible(bFindMode);
    Control(IDC_NEXT)->setProperty("text", bFindMode ? tr("下一个") : tr("筛选"));
    // The title must be set before ShowHeading, which copies it into the heading.
    setWindowTitle(bFindMode ? tr("相册搜索") : tr("相册筛选"));
    ShowHeading(false);
    // Without the search options the button takes their row, and the window
    // ends as far below it.
    const int rise = bFindMode ? 0 : m_nextPlace.y() - Control(IDC_MATCHCASE)->y();
    // In the layout the button lies at y 52 and the match-case box at 35, so filter mode moves the
    // button up by 17 units and cuts the window's height from 71 to 54. In find mode rise is 0 and
    // both return to their kept values.
    Control(IDC_NEXT)->move(m_nextPlace.x(), m_nextPlace.y() - rise);
    setFixedSize(m_findSize.width(), m_findSize.height() - rise);
}

void CDlgFind::ShowHeading(bool bNotFound)
{
    m_pHeading->setText(bNotFound ? tr("没有找到") : windowTitle());
    // Naming a palette role and not a colour lets the heading follow the palette in use.
    m_pHeading->setForegroundRole(bNotFound ? QPalette::Highlight : QPalette::WindowText);
}

void CDlgFind::OnNext()
{
    if (m_bFindMode)
    {
        Find(true);
        return;
    }
    // The keyword is stored only here, so a cancelled filter leaves the previous one in place. An
    // empty keyword is accepted as well.
    m_strKeyword = KeywordText();
    accept();
}

void CDlgFind::Find(bool forward)
{
    const QString keyword = KeywordText();
    const bool ignoreCase = !IsChecked(IDC_MATCHCASE);
    const bool wholeCell = IsChecked(IDC_WHOLEWORD);
    const std::vector<int> selected = m_pGrid->SelectedRows();
    // Take 10 rows with row 4 selected: the first search starts at 4, and the second at -1 going
    // forward or at 10 going back, both just outside the rows. With nothing selected the first
    // search starts at 10.
    const int start = selected.empty() ? m_pGrid->RowCount() : selected.front();
    const int otherEnd = forward ? -1 : m_pGrid->RowCount();
    // The second search runs only when the first found nothing, which makes the search wrap round.
    const bool bFound =
        FindInGrid(*m_pGrid, start, forward, ignoreCase, wholeCell, keyword, m_showMessage) ||
        FindInGrid(*m_pGrid, otherEnd, forward, ignoreCase, wholeCell, keyword, m_showMessage);
    ShowHeading(!bFound);
}

QString CDlgFind::KeywordText() const
{
    return static_cast<const QLineEdit*>(Control(IDC_KEYWORD))->text().trimmed();
}

bool CDlgFind::IsChecked(int id) const
{
    return static_cast<const QCheckBox*>(Control(id))->isChecked();
}

void CDlgFind::reject()
{
    // In find mode the window is only hidden, to be shown again by the next
    // find.
    if (m_bFindMode && m_pGrid != nullptr)
        m_pGrid->SetSingleRowSelection(false);
    // The base class comes last, so the grid has its selection mode back before the rejected
    // signal goes out.
    QDialog::reject();
}

void CDlgFind::paintEvent(QPaintEvent*)
{
    // The thin border a title-less window would otherwise lack.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height; without the
    // adjustment the right and bottom lines would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CDlgFind::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        QDialog::mousePressEvent(event);
        return;
    }
    // The desktop moves the window where it can (a Wayland window cannot
    // place itself); elsewhere the window follows the mouse.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove())
        return;
    // Dragging by hand begins only when the system move did not start, so the two never move the
    // window together.
    m_bDragging = true;
    // Pressed at (500, 300) with the window at (480, 290), the offset is (20, 10); a mouse at
    // (510, 300) then puts the window at (490, 290).
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CDlgFind::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void CDlgFind::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        m_bDragging = false;
}
