#pragma once

#include <QDialog>

// The main window: dialog 102, 471 x 323 dialog units, caption "Kestrow".
class CVantrelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CVantrelDlg(QWidget* parent = nullptr);
};
