// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsflow.h"

#include "device/statusreport.h"
#include "settings.h"
#include "ui/password.h"

#include <QLineEdit>
#include <QMessageBox>

std::optional<QString> WindowSettingsPrompts::askPassword() {
    PasswordDlg = new TPasswordDlg(owner_);
    std::optional<QString> typed;
    if (PasswordDlg->exec() == QDialog::Accepted) typed = PasswordDlg->sEdit1->text();
    delete PasswordDlg;
    PasswordDlg = nullptr;
    return typed;
}

void WindowSettingsPrompts::passwordRejected() {
    QMessageBox::warning(owner_, QStringLiteral("Trovik"), QStringLiteral("Incorrect password!"),
                         QMessageBox::Ok);
}

bool WindowSettingsPrompts::editSettings(SettingsRecord& record, uint16_t deviceVersion) {
    SettingsForm = new TSettingsForm(owner_, record);
    SettingsForm->applyVersionRules(deviceVersion);
    SettingsForm->FillEditor();
    const bool confirmed = SettingsForm->exec() == QDialog::Accepted;
    if (confirmed) SettingsForm->ReadEditor();
    delete SettingsForm;
    SettingsForm = nullptr;
    return confirmed;
}

SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, std::function<void()> refreshState) {
    WindowSettingsPrompts prompts(owner, std::move(refreshState));
    return runSettingsCommand(link, SettingsBlock, DeviceVersion, prompts);
}
