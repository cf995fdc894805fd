// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgaria2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include "app/messagebox.h"
#include "app/pushbutton.h"

// Edits a copy of the aria2 settings and gives it back only once it has been checked. The
// constructor copies the target into m_target, and CreateControls fills the controls from that
// copy. OnConfirm reads the controls into a fresh target, and either shows a message and leaves
// the dialog open, or replaces m_target and accepts.
CDlgAria2::CDlgAria2(const ST_ARIA2TARGET& target, QWidget* parent)
    : QDialog(parent), m_target(target)
{
    setWindowTitle(tr("下载到aria2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_showMessage = [this](const QString& text) { ShowMessageBox(*this, text); };
    CreateControls();
}

void CDlgAria2::CreateControls()
{
    auto* enabled = m_controls.Place(IDC_ENABLED, new QCheckBox(tr("把图片交给aria2下载"), this), 7,
                                     7, 150, 10);
    enabled->setChecked(m_target.bEnabled);
    const struct
    {
        QString label;
        int id;
        int y;
        const QString& value;
    } rows[] = {
        {tr("RPC地址："), IDC_ADDRESS, 24, m_target.strAddress},
        {tr("令牌："), IDC_SECRET, 42, m_target.strSecret},
        {tr("aria2的保存路径："), IDC_SAVEDIR, 60, m_target.strSaveDir},
    };
    for (const auto& row : rows)
    {
        // The label is 9 units high beside an edit of 13, so 2 units down centres it on the edit.
        m_controls.Place(-1, new QLabel(row.label, this), 7, row.y + 2, 62, 9);
        m_controls.Place(row.id, new QLineEdit(row.value, this), 72, row.y, 170, 13);
    }
    // The secret is typed, never shown.
    Edit(IDC_SECRET)->setEchoMode(QLineEdit::Password);
    Edit(IDC_ADDRESS)->setPlaceholderText(QStringLiteral("http://127.0.0.1:6800/jsonrpc"));
    Edit(IDC_SAVEDIR)->setPlaceholderText(tr("空：与本机的保存路径相同"));
    auto* confirm =
        m_controls.Place(IDC_CONFIRM, new CPushButton(tr("确 定"), this), 196, 80, 46, 16);
    confirm->setDefault(true);
    // Arrange works on the controls placed so far, so it follows the last Place. The width of 249
    // leaves 7 units beside the edits, which end at 72 + 170 = 242.
    m_controls.Arrange(249, 102);
    connect(confirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
}

QLineEdit* CDlgAria2::Edit(int id) const
{
    // The cast is unchecked: id must be that of one of the three line edits.
    return static_cast<QLineEdit*>(m_controls.Control(id));
}

void CDlgAria2::OnConfirm()
{
    ST_ARIA2TARGET target;
    target.bEnabled = static_cast<QCheckBox*>(m_controls.Control(IDC_ENABLED))->isChecked();
    target.strAddress = Edit(IDC_ADDRESS)->text().trimmed();
    // Unlike the address and the path, the secret is not trimmed: blanks at its ends count as part
    // of it.
    target.strSecret = Edit(IDC_SECRET)->text();
    target.strSaveDir = Edit(IDC_SAVEDIR)->text().trimmed();
    const QUrl address(target.strAddress);
    // The address matters only while the hand-off is on, so it may stay empty or unfinished when
    // it is off. An address without its scheme, such as "localhost:6800/jsonrpc", has no host and
    // is refused.
    if (target.bEnabled && (!address.isValid() || address.host().isEmpty() ||
                            (address.scheme() != u"http" && address.scheme() != u"https")))
    {
        m_showMessage(tr("请填写aria2的RPC地址，如 http://127.0.0.1:6800/jsonrpc"));
        return;
    }
    m_target = target;
    accept();
}
