// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dialogcontrols.h"

#include <algorithm>

QWidget* CDialogControls::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

CDialogControls::ST_PLACED* CDialogControls::Find(const QWidget* control)
{
    for (ST_PLACED& placed : m_placed)
    {
        if (placed.control == control)
            return &placed;
    }
    return nullptr;
}

void CDialogControls::NeedWidth(const QWidget* control, int pixels)
{
    if (ST_PLACED* placed = Find(control))
        placed->nNeededWidth = pixels;
}

void CDialogControls::KeepRowRight(const std::vector<QWidget*>& row)
{
    for (QWidget* control : row)
    {
        if (ST_PLACED* placed = Find(control))
            placed->bInRightRow = true;
    }
    m_rightRows.push_back(row);
}

QSize CDialogControls::Arrange(int width, int height, int top)
{
    QSizeF unit = DialogUnitSize(m_dialog.font());
    for (const ST_PLACED& placed : m_placed)
    {
        if (placed.control == nullptr || placed.units.width() <= 0 || placed.bInRightRow)
            continue;
        const int needed = std::max(CaptionWidth(*placed.control), placed.nNeededWidth);
        // One pixel more than the need divided out, so that the rounding of
        // the edges never takes a pixel from it.
        unit.setWidth(std::max(unit.width(), (needed + 1.0) / placed.units.width()));
    }
    for (const ST_PLACED& placed : m_placed)
    {
        if (placed.control == nullptr)
            continue;
        const QRect& units = placed.units;
        placed.control->setGeometry(
            DialogUnitsToPixels(unit, units.x(), units.y(), units.width(), units.height())
                .translated(0, top));
    }
    for (const std::vector<QWidget*>& row : m_rightRows)
        PackRight(row);
    const QSize area = DialogUnitsToPixels(unit, 0, 0, width, height).size();
    m_dialog.setFixedSize(area.width(), area.height() + top);
    return area;
}

void CDialogControls::PackRight(const std::vector<QWidget*>& row)
{
    // From the right: each control keeps its right edge unless its right
    // neighbour, widened, pushes it left; the gaps stay as laid out.
    std::vector<QRect> laidOut;
    for (const QWidget* control : row)
        laidOut.push_back(control->geometry());
    int limit = 0;
    for (size_t i = row.size(); i-- > 0;)
    {
        QRect area = laidOut[i];
        if (i + 1 < row.size())
            area.moveRight(std::min(area.right(), limit - (laidOut[i + 1].left() - area.right())));
        area.setLeft(area.right() + 1 - std::max(area.width(), CaptionWidth(*row[i])));
        row[i]->setGeometry(area);
        limit = area.left();
    }
}
