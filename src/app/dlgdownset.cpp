// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgdownset.h"

#include <cstdint>

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/messagebox.h"
#include "app/pushbutton.h"
#include "text/decimal.h"

namespace
{

struct NumberField
{
    const char* label; // shown in the window's language
    int labelY;
    int id;
    int editY;
    std::uint16_t ST_DOWNSET::*value;
};

// In the order of the rows, which is also the order of the Tab key.
const NumberField kNumberFields[] = {
    {QT_TRANSLATE_NOOP("CDlgDownSet", "线程数(1~15)："), 28, CDlgDownSet::IDC_THREADS, 26,
     &ST_DOWNSET::nThreads},
    {QT_TRANSLATE_NOOP("CDlgDownSet", "超时(S, >=10)："), 48, CDlgDownSet::IDC_TIMEOUT, 46,
     &ST_DOWNSET::nTimeout},
    {QT_TRANSLATE_NOOP("CDlgDownSet", "图片最小值(K)："), 68, CDlgDownSet::IDC_MINKB, 66,
     &ST_DOWNSET::nMinKB},
    {QT_TRANSLATE_NOOP("CDlgDownSet", "图片最大值(K)："), 89, CDlgDownSet::IDC_MAXKB, 86,
     &ST_DOWNSET::nMaxKB},
};

constexpr int kMaxThreads = 15;
constexpr int kMinTimeout = 10;

} // namespace

CDlgDownSet::CDlgDownSet(const ST_DOWNSET& values, QWidget* parent)
    : QDialog(parent), m_values(values)
{
    setWindowTitle(tr("设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_showMessage = [this](const QString& text) { ShowMessageBox(*this, text); };
    CreateControls();
}

void CDlgDownSet::CreateControls()
{
    // The group box comes first, so that the controls inside it lie above it.
    m_controls.Place(-1, new QGroupBox(tr("下载参数设置"), this), 7, 7, 182, 106);
    for (const NumberField& field : kNumberFields)
    {
        m_controls.Place(-1,
                         new QLabel(QCoreApplication::translate("CDlgDownSet", field.label), this),
                         34, field.labelY, 57, 9);
        auto* edit = m_controls.Place(field.id, new QLineEdit(this), 100, field.editY, 61, 13);
        edit->setText(QString::number(m_values.*field.value));
    }
    auto* confirm =
        m_controls.Place(IDC_CONFIRM, new CPushButton(tr("确 定"), this), 143, 116, 46, 16);
    confirm->setDefault(true);
    m_controls.Arrange(196, 137);
    connect(confirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
}

void CDlgDownSet::OnConfirm()
{
    // Each edit reads as a signed number cut to the 16 bits of its field, so
    // a negative number comes back as a large one.
    ST_DOWNSET values = m_values;
    for (const NumberField& field : kNumberFields)
    {
        const QString text = static_cast<QLineEdit*>(m_controls.Control(field.id))->text();
        values.*field.value = static_cast<std::uint16_t>(ParseSigned(text));
    }
    if (values.nThreads < 1 || values.nThreads > kMaxThreads || values.nTimeout < kMinTimeout)
    {
        m_showMessage(tr("参数错误"));
        return;
    }
    // A largest size of 0 sets no limit; any other below the smallest would
    // refuse every picture.
    if (values.nMaxKB != 0 && values.nMinKB > values.nMaxKB)
    {
        m_showMessage(tr("参数错误：图片最小值大于图片最大值"));
        auto* smallest = static_cast<QLineEdit*>(m_controls.Control(IDC_MINKB));
        smallest->setFocus();
        smallest->selectAll();
        return;
    }
    m_values = values;
    accept();
}
