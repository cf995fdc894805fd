// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgbatch.h"

#include <memory>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace
{

using Dlg = CDlgBatch;

// A dialog on a program folder of its own, with its choosers and message
// boxes answered by the test.
class DlgBatchTest : public testing::Test
{
protected:
    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    std::unique_ptr<CDlgBatch> Open()
    {
        auto dialog = std::make_unique<CDlgBatch>(AppDir());
        dialog->m_showMessage = [this](const QString& text) { m_messages.append(text); };
        dialog->m_chooseOpenFile = [this] { return m_strChosen; };
        dialog->m_chooseSaveFile = [this] { return m_strChosen; };
        return dialog;
    }
    static QPlainTextEdit* List(const CDlgBatch& dialog)
    {
        return static_cast<QPlainTextEdit*>(dialog.Control(Dlg::IDC_LIST));
    }
    static void Click(const CDlgBatch& dialog, int id)
    {
        static_cast<QPushButton*>(dialog.Control(id))->click();
    }
    QByteArray FileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_strChosen;
    QStringList m_messages;
};

// Start keeps the list in batch.txt before the batch is asked for; only-new
// is the check box's.
TEST_F(DlgBatchTest, StartKeepsTheListInTheProgramFolderFirst)
{
    auto dialog = Open();
    QSignalSpy started(dialog.get(), &CDlgBatch::StartBatch);
    List(*dialog)->setPlainText(
        QStringLiteral("https://shop1.taobao.com/\nhttps://shop2.taobao.com/"));
    static_cast<QCheckBox*>(dialog->Control(Dlg::IDC_NEWONLY))->setChecked(true);
    Click(*dialog, Dlg::IDC_START);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(dialog->ListFile(), AppDir() + QStringLiteral("batch.txt"));
    EXPECT_EQ(FileBytes(dialog->ListFile()),
              QByteArray("https://shop1.taobao.com/\nhttps://shop2.taobao.com/\n"));
    EXPECT_TRUE(dialog->NewOnly());
    EXPECT_EQ(List(*Open())->toPlainText(),
              QStringLiteral("https://shop1.taobao.com/\nhttps://shop2.taobao.com/\n"));
}

// A list that cannot be kept starts no batch, and the user is told; the
// list stays in the box.
TEST_F(DlgBatchTest, AListThatCannotBeKeptStartsNothing)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("batch.txt")));
    auto dialog = Open();
    QSignalSpy started(dialog.get(), &CDlgBatch::StartBatch);
    List(*dialog)->setPlainText(QStringLiteral("https://shop1.taobao.com/"));
    Click(*dialog, Dlg::IDC_START);
    EXPECT_EQ(started.count(), 0);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("无法保存文件：")))
        << m_messages[0].toStdString();
    EXPECT_EQ(List(*dialog)->toPlainText(), QStringLiteral("https://shop1.taobao.com/"));
}

// "从文件载入…" replaces the list with a file's text; "保存到文件…" writes
// the list to the file chosen; a cancelled chooser changes nothing, and a
// file that cannot be read is told and leaves the list as it was.
TEST_F(DlgBatchTest, LoadAndSaveGoThroughTheChosenFile)
{
    const QString other = m_dir.filePath(QStringLiteral("shops.txt"));
    Write(other, "\xEF\xBB\xBFhttps://shop7.taobao.com/\r\n");
    auto dialog = Open();
    List(*dialog)->setPlainText(QStringLiteral("kept"));

    m_strChosen.clear();
    Click(*dialog, Dlg::IDC_LOAD);
    EXPECT_EQ(List(*dialog)->toPlainText(), QStringLiteral("kept"));
    m_strChosen = m_dir.filePath(QStringLiteral("missing.txt"));
    Click(*dialog, Dlg::IDC_LOAD);
    EXPECT_EQ(List(*dialog)->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(m_messages.size(), 1);
    m_strChosen = other;
    Click(*dialog, Dlg::IDC_LOAD);
    EXPECT_EQ(List(*dialog)->toPlainText(), QStringLiteral("https://shop7.taobao.com/\n"));

    const QString saved = m_dir.filePath(QStringLiteral("saved.txt"));
    m_strChosen = saved;
    List(*dialog)->setPlainText(QStringLiteral("https://shop8.taobao.com/"));
    Click(*dialog, Dlg::IDC_SAVE);
    EXPECT_EQ(FileBytes(saved), QByteArray("https://shop8.taobao.com/\n"));
    EXPECT_EQ(FileBytes(other), QByteArray("\xEF\xBB\xBFhttps://shop7.taobao.com/\r\n"));
}

// While a batch runs, only stop is offered and the list is read only.
TEST_F(DlgBatchTest, WhileABatchRunsOnlyStopIsOffered)
{
    auto dialog = Open();
    for (const bool bRunning : {true, false})
    {
        dialog->SetRunning(bRunning);
        EXPECT_EQ(dialog->Control(Dlg::IDC_START)->isEnabled(), !bRunning);
        EXPECT_EQ(dialog->Control(Dlg::IDC_LOAD)->isEnabled(), !bRunning);
        EXPECT_EQ(dialog->Control(Dlg::IDC_STOP)->isEnabled(), bRunning);
        EXPECT_EQ(List(*dialog)->isReadOnly(), bRunning);
    }
}

} // namespace
