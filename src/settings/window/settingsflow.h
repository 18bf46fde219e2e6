// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings command behind the main window's "Настройки" button.
#include "settings/settingscommand.h"

#include <functional>

class QWidget;

// The password dialog (TPasswordDlg) as the settings command's password step: a wrong password
// is told and asked again until it is right or the person cancels.
class WindowPasswordPrompts : public PasswordPrompts {
  public:
    explicit WindowPasswordPrompts(QWidget* owner) : owner_(owner) {}
    std::optional<QString> askPassword() override { return askPasswordUntil({}); }
    void passwordRejected() override;
    std::optional<QString> askPasswordUntil(const std::function<bool(const QString&)>& isRight) override;

  private:
    QWidget* owner_;
};

// The command: read the record, the password dialog, then the settings dialog (TSettingsForm),
// which asks before each write, writes, reads back and tells the outcome itself. Returns how the
// last write ended (Cancelled when nothing was sent). `refreshState` runs after every write.
SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, SettingsRecord& record,
                                   uint16_t deviceVersion, std::function<void()> refreshState);
// The same on the held record and the version of the last status report.
SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, std::function<void()> refreshState);
