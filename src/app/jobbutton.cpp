// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/jobbutton.h"

CJobButton::CJobButton(const QString& text, QWidget* parent) : CPushButton(text, parent)
{
    connect(this, &QPushButton::clicked, this,
            [this]
            {
                if (IsSettling())
                    return;
                emit Pressed();
            });
}

void CJobButton::SetCaption(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
    m_sinceChange.start();
}

bool CJobButton::IsSettling() const
{
    return m_sinceChange.isValid() && !m_sinceChange.hasExpired(kSettleMs);
}
