// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsflow.h"

#include "device/statusreport.h"
#include "settings.h"
#include "ui/password.h"
#include "ui/uilanguage.h"

#include <QLineEdit>
#include <QMessageBox>

// Shows the password and settings dialogs for the settings command and hands back what the user
// did. A cancelled password dialog gives nullopt, which differs from an empty password, and a
// cancelled settings dialog gives false before its controls are read. runSettingsCommand builds
// these prompts and passes them to the overload that runs the command.
std::optional<QString> WindowSettingsPrompts::askPassword() {
    TPasswordDlg dialog(owner_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.sEdit1->text();
}

void WindowSettingsPrompts::passwordRejected() {
    QMessageBox::warning(owner_, QStringLiteral("Trovik"),
                         BiText{"Неверный пароль!", "Incorrect password!"}.text(), QMessageBox::Ok);
}

bool WindowSettingsPrompts::editSettings(SettingsRecord& record, uint16_t deviceVersion) {
    TSettingsForm dialog(owner_, record);
    dialog.applyVersionRules(deviceVersion);
    dialog.FillEditor();
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.ReadEditor();
    return true;
}

SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, std::function<void()> refreshState) {
    WindowSettingsPrompts prompts(owner, std::move(refreshState));
    return runSettingsCommand(link, SettingsBlock, DeviceVersion, prompts);
}
