#include "app/linklabel.h"

#include <QEvent>

CLinkLabel::CLinkLabel(const QString& caption, QWidget* parent)
    : QLabel(parent), m_strCaption(caption)
{
    setTextFormat(Qt::RichText);
    ShowCaption();
}

void CLinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        ShowCaption();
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
