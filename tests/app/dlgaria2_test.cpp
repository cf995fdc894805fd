// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgaria2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

using Dlg = CDlgAria2;

QLineEdit* Edit(const CDlgAria2& dialog, int id)
{
    return static_cast<QLineEdit*>(dialog.Control(id));
}

// The dialog opens on the kept settings with the secret hidden, and OK
// keeps what was typed.
TEST(DlgAria2, OpensOnTheSettingsAndKeepsWhatOkAccepts)
{
    const ST_ARIA2TARGET kept{true, QStringLiteral("http://nas:6800/jsonrpc"),
                              QStringLiteral("s3cret"), QStringLiteral("/volume1")};
    CDlgAria2 dialog(kept);
    EXPECT_TRUE(static_cast<QCheckBox*>(dialog.Control(Dlg::IDC_ENABLED))->isChecked());
    EXPECT_EQ(Edit(dialog, Dlg::IDC_ADDRESS)->text(), kept.strAddress);
    EXPECT_EQ(Edit(dialog, Dlg::IDC_SECRET)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit(dialog, Dlg::IDC_SAVEDIR)->text(), kept.strSaveDir);

    Edit(dialog, Dlg::IDC_ADDRESS)->setText(QStringLiteral("  https://127.0.0.1:6800/jsonrpc "));
    Edit(dialog, Dlg::IDC_SECRET)->setText(QStringLiteral("new secret"));
    Edit(dialog, Dlg::IDC_SAVEDIR)->clear();
    static_cast<QPushButton*>(dialog.Control(Dlg::IDC_CONFIRM))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Target().strAddress, QStringLiteral("https://127.0.0.1:6800/jsonrpc"));
    EXPECT_EQ(dialog.Target().strSecret, QStringLiteral("new secret"));
    EXPECT_TRUE(dialog.Target().strSaveDir.isEmpty());
}

// Turned on, the hand-off needs an http or https address; turned off, any
// address is kept for later.
TEST(DlgAria2, TurnedOnItNeedsAnHttpAddress)
{
    const struct
    {
        bool bEnabled;
        const char* address;
        bool bAccepted;
    } cases[] = {
        {true, "http://127.0.0.1:6800/jsonrpc", true},
        {true, "", false},
        {true, "127.0.0.1:6800", false},
        {true, "ws://127.0.0.1:6800/jsonrpc", false},
        {true, "http:///jsonrpc", false},
        {false, "", true},
        {false, "not yet", true},
    };
    for (const auto& c : cases)
    {
        CDlgAria2 dialog(ST_ARIA2TARGET{});
        QStringList messages;
        dialog.m_showMessage = [&messages](const QString& text) { messages.append(text); };
        static_cast<QCheckBox*>(dialog.Control(Dlg::IDC_ENABLED))->setChecked(c.bEnabled);
        Edit(dialog, Dlg::IDC_ADDRESS)->setText(QString::fromLatin1(c.address));
        static_cast<QPushButton*>(dialog.Control(Dlg::IDC_CONFIRM))->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.bAccepted) << c.address;
        EXPECT_EQ(messages.isEmpty(), c.bAccepted) << c.address;
        EXPECT_EQ(dialog.Target().bEnabled, c.bEnabled && c.bAccepted) << c.address;
    }
}

} // namespace
