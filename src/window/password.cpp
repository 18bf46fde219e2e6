// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/password.h"

#include "language/uilanguage.h"
#include "window/placement.h"
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// Asks for a password in a small fixed dialog that stays on top. The constructor creates the
// controls and has retranslateUi fill in their texts, which changeEvent repeats when the language
// changes. OK leads to sButton1Click, which accepts only if the check given to setCheck agrees, so
// the check has to be set before the user can press OK.
TPasswordDlg::TPasswordDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TPasswordDlg"));
    setFixedSize(354, 131);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(21);
    setFont(f);
    sLabel1 = new QLabel(this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setGeometry(8, 8, 337, 28);
    sEdit1 = new QLineEdit(this);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setGeometry(8, 40, 337, 32);
    sEdit1->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk.
    sEdit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    sLabel1->setBuddy(sEdit1); // screen readers name the field by the prompt
    sButton1 = new QPushButton(this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    sButton1->setGeometry(137, 86, 100, 36);
    sButton1->setDefault(true);
    connect(sButton1, &QPushButton::clicked, this, &TPasswordDlg::sButton1Click);
    sButton2 = new QPushButton(this);
    sButton2->setObjectName(QStringLiteral("sButton2"));
    sButton2->setGeometry(245, 86, 100, 36);
    // Buttons in a dialog are auto-default, so this one would take over Enter while focused; now
    // Enter stays with sButton1.
    sButton2->setAutoDefault(false);
    connect(sButton2, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after all four controls exist, as it writes to each of them.
    retranslateUi();
    sEdit1->setFocus();
    centreOnOwner(this, owner);
}

void TPasswordDlg::retranslateUi() {
    setWindowTitle(tr("Аутентификация"));
    sLabel1->setText(tr("Введите пароль:"));
    sButton1->setText(tr("OK"));
    sButton2->setText(tr("Отмена"));
}

void TPasswordDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

void TPasswordDlg::sButton1Click() {
    // With no check set, any text is accepted and judging it is left to whoever reads sEdit1.
    if (isRight_ && !isRight_(sEdit1->text())) {
        QMessageBox::warning(this, QStringLiteral("Trovik"), words::IncorrectPassword.text(language_),
                             QMessageBox::Ok);
        // The rejected text is selected, so typing replaces it at once.
        sEdit1->selectAll();
        sEdit1->setFocus();
        return;
    }
    accept();
}
