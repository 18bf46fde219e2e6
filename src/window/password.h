// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password dialog: asks for the device's control password before the settings open.
#include "language/uilanguage.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TPasswordDlg(QWidget* owner);
    void retranslateUi(); // run whenever the translation changes
    // With a check, OK closes the dialog only for a password it takes; a wrong one is told in
    // `language` (words::IncorrectPassword) and asked again.
    void setCheck(std::function<bool(const QString&)> isRight, Language language) {
        isRight_ = std::move(isRight);
        language_ = language;
    }

    QLabel* sLabel1;       // "Введите пароль:"
    QLineEdit* sEdit1;     // the password, masked with '*'
    QPushButton* sButton1; // "OK": accept
    QPushButton* sButton2; // "Отмена": cancel, as closing the window does

  public slots:
    void sButton1Click();

  protected:
    void changeEvent(QEvent* e) override;

  private:
    std::function<bool(const QString&)> isRight_;
    Language language_ = Language::Russian;
};
