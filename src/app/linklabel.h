#pragma once

#include <QLabel>

// A link control: its caption shows as a link, greyed while the control is
// disabled. The text engine fixes a link's colour when the text is set, so
// the text is set again whenever the enabling or the colours change.
class CLinkLabel : public QLabel
{
    Q_OBJECT

public:
    CLinkLabel(const QString& caption, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowCaption();

    QString m_strCaption;
};
