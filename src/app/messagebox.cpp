// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/messagebox.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{

// A caption bar holds the window's icon and up to three buttons beside the
// caption, each about as wide as the bar is high, with gaps and the frame
// around them: room of eight lines of the caption's font serves the themes
// of the common window managers.
constexpr int kCaptionBarRoomLines = 8;
// The characters of a page's address a box shows at once.
constexpr int kAddressChars = 64;

// Runs the box; its first button is the default, as Enter expects.
int RunBox(QWidget& owner, QMessageBox::Icon icon, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const QString caption = owner.window()->windowTitle();
    QMessageBox box(icon, caption, text, buttons, &owner);
    box.setDefaultButton(defaultButton);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The box sizes itself to its layout when it shows: a spacer across it
    // keeps it at least that wide.
    auto* layout = static_cast<QGridLayout*>(box.layout());
    layout->addItem(
        new QSpacerItem(MessageBoxMinimumWidth(caption), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
        layout->rowCount(), 0, 1, layout->columnCount());
    return box.exec();
}

} // namespace

int MessageBoxMinimumWidth(const QString& caption)
{
    // Desktops draw captions bold, mostly in a font no smaller than the
    // program's.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + kCaptionBarRoomLines * metrics.height();
}

void ShowMessageBox(QWidget& owner, const QString& text)
{
    RunBox(owner, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskQuestionBox(QWidget& owner, const QString& text)
{
    return RunBox(owner, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::Yes) == QMessageBox::Yes;
}

bool ShowPageBox(QWidget& owner, const QString& text, const QString& address,
                 const QString& openCaption)
{
    QDialog box(&owner);
    box.setWindowTitle(owner.window()->windowTitle());
    auto* layout = new QVBoxLayout(&box);
    auto* message = new QLabel(text, &box);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message);
    // A page's address may be far longer than a line: the field scrolls, and
    // selects and copies it whole.
    auto* field = new QLineEdit(address, &box);
    field->setReadOnly(true);
    field->setCursorPosition(0);
    field->setMinimumWidth(std::max(MessageBoxMinimumWidth(box.windowTitle()),
                                    kAddressChars * field->fontMetrics().averageCharWidth()));
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(&box);
    bool bOpen = false;
    if (!openCaption.isEmpty())
    {
        QPushButton* open = buttons->addButton(openCaption, QDialogButtonBox::AcceptRole);
        open->setDefault(true);
        QObject::connect(open, &QPushButton::clicked, &box, [&bOpen] { bOpen = true; });
        buttons->addButton(QDialogButtonBox::Close);
    }
    else
        buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    box.exec();
    return bOpen;
}
