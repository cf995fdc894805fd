// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's thumbnail layout: the change of layout behind check box
// 1014, the cells the refill and the list readers show, and the selection
// the download job reads in that layout.
#include "app/vantreldlg.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "core/controlids.h"

namespace
{

constexpr int kThumbColumns = 6;
// Space on each side of a thumbnail within its cell.
constexpr int kCellMargin = 3;

} // namespace

void CVantrelDlg::SetupThumbnailGrid()
{
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->ConfigureGrid(0, 0, kThumbColumns, false);
    for (int column = 0; column < kThumbColumns; ++column)
        m_pGrid->setColumnWidth(column, CThumbnailList::kWidth + 2 * kCellMargin);
    // The picture and one line of text below it.
    m_pGrid->SetRowHeight(CThumbnailList::kHeight + m_pGrid->fontMetrics().height() + 6);
    m_pGrid->setUpdatesEnabled(true);
}

void CVantrelDlg::OnPreviewClicked(bool checked)
{
    auto* preview = static_cast<QCheckBox*>(Control(IDC_PREVIEW));
    if (m_core.m_nPreviewState != JOB_IDLE)
    {
        if (m_askQuestion(tr("模式转换未完成,是否中断?")))
            m_jobs.StopRefill();
        // The box keeps the layout of the change under way.
        const QSignalBlocker quiet(preview);
        preview->setChecked(!checked);
        return;
    }
    // Find and filter work on the list layout only.
    if (checked)
        HideFindWindow();
    Control(IDC_FILTER)->setEnabled(!checked);
    Control(IDC_FIND)->setEnabled(!checked);
    m_core.m_bPreview = checked ? 1 : 0;
    ResetGrid();
    m_jobs.StartRefill();
}

int CVantrelDlg::AddThumbnail(const QString& picturePath)
{
    // Decoded and scaled on the calling thread: the window thread only
    // shows the result.
    return m_imgThumbs.Add(picturePath);
}

void CVantrelDlg::SetThumbnailCell(int position, const QString& text, int image)
{
    ST_GRIDCELL cell;
    cell.row = position / kThumbColumns;
    cell.column = position % kThumbColumns;
    cell.strText = text;
    cell.nData = position;
    cell.nImage = image;
    cell.bImageAbove = true;
    bool firstPending = false;
    {
        std::lock_guard lock(m_pendingMutex);
        firstPending = m_pendingRows.empty() && m_pendingCells.empty();
        m_pendingCells.push_back(std::move(cell));
    }
    if (firstPending)
        StartFlushTimer();
}

void CVantrelDlg::ClearThumbnails()
{
    m_imgThumbs.Clear();
}

QList<int> CVantrelDlg::SelectedThumbnailItems() const
{
    // Cells are counted from the top left, selected or not; only cells that
    // can show an item count, so the empty cells after the last item never
    // reach the download.
    const int items = m_core.m_itemList.Count();
    QList<int> taken;
    for (const auto& [row, column] : m_pGrid->SelectedCells())
    {
        const int counted = row * kThumbColumns + column;
        const int item = m_pGrid->CellData(row, column);
        if (counted < items && item >= 0 && item < items)
            taken.append(item);
    }
    return taken;
}
