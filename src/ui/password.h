// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password dialog: asks for the device's control password before the settings open.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TPasswordDlg(QWidget* owner);
    Q_INVOKABLE void retranslateUi();

    QLabel* sLabel1;       // "Введите пароль:"
    QLineEdit* sEdit1;     // the password, masked with '*'
    QPushButton* sButton1; // "OK": accept; closing the window cancels
};
