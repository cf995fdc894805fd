// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A link control: its caption shows as a link, greyed while the control is
// disabled; the Tab key stops at it, and Enter follows it. The text engine
// fixes a link's colour when the text is set, so the text is set again
// whenever the enabling or the colours change.
class CLinkLabel : public QLabel
{
    Q_OBJECT

public:
    CLinkLabel(const QString& caption, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;
    // Tab onto the control selects its link at once, so that Enter follows
    // it and the next Tab leaves the control.
    void focusInEvent(QFocusEvent* event) override;

private:
    void ShowCaption();

    QString m_strCaption;
};
