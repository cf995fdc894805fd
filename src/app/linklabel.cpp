// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/linklabel.h"

#include <QEvent>
#include <QFocusEvent>

CLinkLabel::CLinkLabel(const QString& caption, QWidget* parent)
    : QLabel(parent), m_strCaption(caption)
{
    setTextFormat(Qt::RichText);
    // Tab reaches the link, and Enter follows it.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ShowCaption();
}

void CLinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        ShowCaption();
}

void CLinkLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void CLinkLabel::ShowCaption()
{
    const QString caption = m_strCaption.toHtmlEscaped();
    if (isEnabled())
    {
        setText(QStringLiteral("<a href=\"#\">%1</a>").arg(caption));
        return;
    }
    const QString grey = palette().color(QPalette::Disabled, QPalette::WindowText).name();
    setText(QStringLiteral("<a href=\"#\" style=\"color:%1\">%2</a>").arg(grey, caption));
}
