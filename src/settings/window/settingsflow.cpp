// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/window/settingsflow.h"

#include "device/statusreport.h"
#include "language/uilanguage.h"
#include "settings/window/settings.h"
#include "window/password.h"

#include <QLineEdit>
#include <QMessageBox>

std::optional<QString>
WindowPasswordPrompts::askPasswordUntil(const std::function<bool(const QString&)>& isRight) {
    TPasswordDlg dialog(owner_);
    dialog.setCheck(isRight);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.sEdit1->text();
}

void WindowPasswordPrompts::passwordRejected() {
    QMessageBox::warning(owner_, QStringLiteral("Trovik"),
                         BiText{"Неверный пароль!", "Incorrect password!"}.text(), QMessageBox::Ok);
}

SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, SettingsRecord& record,
                                   uint16_t deviceVersion, std::function<void()> refreshState) {
    WindowPasswordPrompts prompts(owner);
    if (const auto opened = openSettingsForEdit(link, record, prompts); !opened) return opened.kind();
    TSettingsForm dialog(owner, record);
    dialog.applyVersionRules(deviceVersion);
    dialog.FillEditor();
    dialog.attachTracker(link, deviceVersion, std::move(refreshState));
    dialog.exec();
    return dialog.writeOutcome();
}

SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, std::function<void()> refreshState) {
    return runSettingsCommand(owner, link, SettingsBlock, DeviceVersion, std::move(refreshState));
}
