// SPDX-License-Identifier: GPL-3.0-or-later

// The window's batch: its dialog, its start and stop, its shop in the phase
// line and its summary.
#include "app/vantreldlg.h"

#include <QLabel>

#include "app/dlgbatch.h"
#include "core/controlids.h"

CDlgBatch* CVantrelDlg::BatchDialog() const
{
    return m_pBatchDlg;
}

void CVantrelDlg::OnBatch()
{
    if (m_pBatchDlg == nullptr)
    {
        m_pBatchDlg = new CDlgBatch(m_core.m_strAppDir, this);
        connect(m_pBatchDlg, &CDlgBatch::StartBatch, this, &CVantrelDlg::StartBatch);
        connect(m_pBatchDlg, &CDlgBatch::StopBatch, this, &CVantrelDlg::StopBatch);
        m_pBatchDlg->SetRunning(m_batchJob.IsRunning());
    }
    m_pBatchDlg->show();
    m_pBatchDlg->raise();
    m_pBatchDlg->activateWindow();
}

void CVantrelDlg::StartBatch()
{
    if (m_core.m_bReady != 1 || m_pBatchDlg == nullptr)
        return;
    // The batch lists into the grid that a running job still fills or reads.
    if (m_jobs.JobsRunning())
    {
        m_showMessage(tr("请先停止正在运行的任务。"));
        return;
    }
    const bool bStarted = m_batchJob.Start(
        m_pBatchDlg->ListFile(), ControlText(IDC_SAVEPATH), m_pBatchDlg->NewOnly(), *this,
        [this](const std::optional<ST_BATCHOUTCOME>& outcome)
        { OnWindowThread([this, outcome] { EndBatch(outcome); }); });
    if (!bStarted)
        return;
    m_pBatchDlg->ShowSummary({});
    m_pBatchDlg->SetRunning(true);
}

bool CVantrelDlg::StopBatch()
{
    return m_batchJob.Stop();
}

void CVantrelDlg::EndBatch(const std::optional<ST_BATCHOUTCOME>& outcome)
{
    m_strBatchShop.clear();
    ShowPhaseLine(m_strPhase);
    if (m_pBatchDlg == nullptr)
        return;
    QStringList summary;
    if (!outcome)
        summary.append(tr("无法读取批量文件：%1").arg(m_pBatchDlg->ListFile()));
    else
    {
        summary = outcome->summary;
        if (!outcome->bLogged)
            summary.append(tr("无法写入batch.log"));
    }
    m_pBatchDlg->SetRunning(false);
    m_pBatchDlg->ShowSummary(summary);
    m_pBatchDlg->show();
}

void CVantrelDlg::ShowPhaseLine(const QString& text)
{
    m_strPhase = text;
    const QString shown = m_strBatchShop.isEmpty() ? text : m_strBatchShop + u' ' + text;
    static_cast<QLabel*>(Control(IDC_STATE1))->setText(shown);
    FitStatusLines();
}

void CVantrelDlg::StartShop(int shop, int shops, const QString&)
{
    OnWindowThread(
        [this, shop, shops]
        {
            m_strBatchShop = tr("第%1/%2个店铺").arg(shop).arg(shops);
            ShowPhaseLine(m_strPhase);
        });
}

void CVantrelDlg::CountMessage(const QString& text)
{
    std::lock_guard lock(m_messageMutex);
    m_strLastMessage = text;
    ++m_nMessages;
}

QString CVantrelDlg::LastMessage()
{
    std::lock_guard lock(m_messageMutex);
    return m_strLastMessage;
}

QList<int> CVantrelDlg::ListedItems()
{
    // Every item the list put in the grid, in either layout, is selected for
    // the download, as "全选" would.
    SelectAllGridCells();
    return SelectedGridItems();
}
