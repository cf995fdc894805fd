// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// A real message box as it showed.
struct ST_SHOWNBOX
{
    QPointer<QWidget> owner;
    QString strCaption;
    QString strText;
    int nWidth = 0;
};

// Runs an action that shows a real message box, and answers the box with its
// default button once it shows. Tells what the box was; nothing when the
// action showed none.
template <typename Action> std::optional<ST_SHOWNBOX> AnswerMessageBox(Action action)
{
    std::optional<ST_SHOWNBOX> shown;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(
        &watch, &QTimer::timeout,
        [&shown, &watch]
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            watch.stop();
            shown = ST_SHOWNBOX{box->parentWidget(), box->windowTitle(), box->text(), box->width()};
            if (QPushButton* answer = box->defaultButton())
                answer->click();
            else
                box->reject();
        });
    watch.start();
    action();
    return shown;
}
