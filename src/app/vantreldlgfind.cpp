// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's tools over the item grid: the find window, the filter
// and the export, each started by a link above the grid.
#include "app/vantreldlg.h"

#include <QFileDialog>

#include "app/dlgfind.h"
#include "app/gridexport.h"
#include "app/linklabel.h"
#include "app/mygridctrl.h"
#include "core/controlids.h"
#include "list/gridrows.h"

void CVantrelDlg::ConnectFindCommands()
{
    m_chooseExportFile = [this]
    {
        QFileDialog chooser(this, QString(), QString(), tr("导出后，自行调整列宽(*.csv)"));
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setDefaultSuffix(QStringLiteral("csv"));
        return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
    };
    connect(static_cast<CLinkLabel*>(Control(IDC_FIND)), &QLabel::linkActivated, this,
            &CVantrelDlg::OnFind);
    connect(static_cast<CLinkLabel*>(Control(IDC_FILTER)), &QLabel::linkActivated, this,
            &CVantrelDlg::OnFilter);
    connect(static_cast<CLinkLabel*>(Control(IDC_EXPORT)), &QLabel::linkActivated, this,
            &CVantrelDlg::OnExport);
}

void CVantrelDlg::OnFind()
{
    // The find window shows its own messages: the focus comes back to it,
    // not to the main window, whose Enter would list the shop again.
    if (m_pFindDlg == nullptr)
        m_pFindDlg = new CDlgFind(this);
    m_pFindDlg->m_pGrid = m_pGrid;
    // A found row is then selected alone, and so is a clicked one.
    m_pGrid->SetSingleRowSelection(true);
    m_pFindDlg->SetFindMode(true);
    m_pFindDlg->show();
    m_pFindDlg->move(frameGeometry().center() - m_pFindDlg->rect().center());
}

void CVantrelDlg::HideFindWindow()
{
    if (m_pFindDlg == nullptr || m_pFindDlg->isHidden())
        return;
    m_pFindDlg->hide();
    // Without the find window a click extends the selection again, and
    // "全选" selects every row.
    m_pGrid->SetSingleRowSelection(false);
}

void CVantrelDlg::OnFilter()
{
    // A change of layout still fills the grid: a second fill would mix with it.
    if (m_core.m_nPreviewState != JOB_IDLE)
        return;
    HideFindWindow();
    CDlgFind filter(this);
    filter.SetFindMode(false);
    if (m_runDialog(filter) != QDialog::Accepted)
        return;
    m_core.m_strFilter.Set(filter.Keyword());
    ResetGrid();
    RefillGrid(m_core);
}

void CVantrelDlg::OnExport()
{
    const QString fileName = m_chooseExportFile();
    if (!fileName.isEmpty())
        ExportCsv(*m_pGrid, fileName);
}
