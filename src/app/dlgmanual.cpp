#include "app/dlgmanual.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/dialogunits.h"

namespace
{

// Wide enough for the manual's picture of the window, in dialog units.
constexpr int kWidthDlu = 480;
constexpr int kHeightDlu = 320;

} // namespace

CDlgManual::CDlgManual(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("使用说明 - Kestrow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->setSource(QUrl(QString::fromUtf16(kManualSource)), QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    resize(DialogUnitsToPixels(font(), 0, 0, kWidthDlu, kHeightDlu).size());
}
