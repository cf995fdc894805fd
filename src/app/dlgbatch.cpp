// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgbatch.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/messagebox.h"
#include "app/pushbutton.h"
#include "text/partfile.h"

namespace
{

// A list file holds a few hundred addresses; anything far larger is no list.
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;

// The text of a list file, UTF-8 with or without its byte-order mark; none
// when it cannot be read.
std::optional<QString> ReadListText(const QString& path)
{
    QFile file(path);
    // The size is checked before reading, so a huge file is never loaded into memory. Such a file
    // gives the same empty result as one that cannot be opened; one of exactly 4 MiB is still
    // read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxListBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Bytes that are not valid UTF-8 become replacement characters; they do not make the read
    // fail.
    return QString::fromUtf8(bytes);
}

} // namespace

CDlgBatch::CDlgBatch(const QString& appDir, QWidget* parent) : QDialog(parent), m_strAppDir(appDir)
{
    setWindowTitle(tr("批量下载"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_showMessage = [this](const QString& text) { ShowMessageBox(*this, text); };
    m_chooseOpenFile = [this]
    {
        return QFileDialog::getOpenFileName(this, tr("从文件载入"), QString(),
                                            tr("文本文件(*.txt);;所有文件(*)"));
    };
    m_chooseSaveFile = [this]
    {
        return QFileDialog::getSaveFileName(this, tr("保存到文件"), QString(),
                                            tr("文本文件(*.txt);;所有文件(*)"));
    };
    CreateControls();
    // This has to follow CreateControls, because List() looks up the edit made there. Without a
    // readable "batch.txt", as on a first run, the list stays empty and no message appears.
    if (const std::optional<QString> kept = ReadListText(ListFile()))
        List()->setPlainText(*kept);
}

void CDlgBatch::CreateControls()
{
    m_controls.Place(-1, new QLabel(tr("店铺、宝贝或货源地址，每行一个："), this), 7, 7, 200, 9);
    auto* list = m_controls.Place(IDC_LIST, new QPlainTextEdit(this), 7, 18, 300, 110);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* load =
        m_controls.Place(IDC_LOAD, new CPushButton(tr("从文件载入…"), this), 7, 133, 60, 14);
    auto* save =
        m_controls.Place(IDC_SAVE, new CPushButton(tr("保存到文件…"), this), 72, 133, 60, 14);
    m_controls.Place(IDC_NEWONLY, new QCheckBox(tr("只下载新宝贝"), this), 150, 135, 70, 10);
    auto* start = m_controls.Place(IDC_START, new CPushButton(tr("开始"), this), 222, 133, 40, 14);
    auto* stop = m_controls.Place(IDC_STOP, new CPushButton(tr("停止"), this), 267, 133, 40, 14);
    // No batch runs when the dialog is made; SetRunning enables the button later.
    stop->setEnabled(false);
    auto* summary = m_controls.Place(IDC_SUMMARY, new QPlainTextEdit(this), 7, 152, 300, 60);
    summary->setReadOnly(true);
    summary->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The size leaves a margin of 7 units right of and below the summary: 7 + 300 + 7 = 314 and
    // 152 + 60 + 7 = 219.
    m_controls.Arrange(314, 219);
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(save, &QPushButton::clicked, this,
            [this]
            {
                // An empty path means the user cancelled. SaveList reports a failure itself, so
                // its result is not needed here.
                if (const QString path = m_chooseSaveFile(); !path.isEmpty())
                    SaveList(path);
            });
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    // The click is passed straight on as the signal. The buttons do not change until SetRunning is
    // called.
    connect(stop, &QPushButton::clicked, this, &CDlgBatch::StopBatch);
}

QPlainTextEdit* CDlgBatch::List() const
{
    return static_cast<QPlainTextEdit*>(m_controls.Control(IDC_LIST));
}

QString CDlgBatch::ListFile() const
{
    return m_strAppDir + QStringLiteral("batch.txt");
}

bool CDlgBatch::NewOnly() const
{
    return static_cast<QCheckBox*>(m_controls.Control(IDC_NEWONLY))->isChecked();
}

bool CDlgBatch::SaveList(const QString& path)
{
    QString text = List()->toPlainText();
    // The last address gets its line end too, so "a" is written as "a" and a newline; an empty
    // list gives an empty file.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    if (SaveFileAtomically(path, text.toUtf8()))
        return true;
    m_showMessage(tr("无法保存文件：") + QDir::toNativeSeparators(path));
    return false;
}

void CDlgBatch::OnLoad()
{
    const QString path = m_chooseOpenFile();
    if (path.isEmpty())
        return;
    const std::optional<QString> text = ReadListText(path);
    // The list is replaced only after a successful read, so a failed one leaves the addresses in
    // the window as they were.
    if (!text)
    {
        m_showMessage(tr("无法读取文件：") + QDir::toNativeSeparators(path));
        return;
    }
    List()->setPlainText(*text);
}

void CDlgBatch::OnStart()
{
    // The batch runs from the file, not from the edit, so the signal must wait until the list is
    // written. When that fails, SaveList has already told the user and no batch starts.
    if (SaveList(ListFile()))
        emit StartBatch();
}

void CDlgBatch::SetRunning(bool bRunning)
{
    // Saving to another file and the new-only box stay usable during a batch. The list is made
    // read only and not disabled, so it can still be scrolled and copied from.
    for (const int id : {IDC_LOAD, IDC_START})
        m_controls.Control(id)->setEnabled(!bRunning);
    m_controls.Control(IDC_STOP)->setEnabled(bRunning);
    List()->setReadOnly(bRunning);
}

void CDlgBatch::ShowSummary(const QStringList& lines)
{
    // The new lines replace the previous summary.
    static_cast<QPlainTextEdit*>(m_controls.Control(IDC_SUMMARY))->setPlainText(lines.join(u'\n'));
}

void CDlgBatch::hideEvent(QHideEvent* event)
{
    // The list is kept as the user left it, for the next time.
    const std::optional<QString> kept = ReadListText(ListFile());
    // A missing, unreadable or oversized file counts as empty here, so hiding the dialog with an
    // empty list neither creates "batch.txt" nor overwrites one that could not be read. SaveList
    // shows its message if the write fails, and the dialog hides all the same.
    if (kept.value_or(QString()) != List()->toPlainText())
        SaveList(ListFile());
    QDialog::hideEvent(event);
}
