#include "app/dialogcontrols.h"

QWidget* CDialogControls::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void CDialogControls::FixSize(int width, int height)
{
    m_dialog.setFixedSize(DialogUnitsToPixels(m_dialog.font(), 0, 0, width, height).size());
}
