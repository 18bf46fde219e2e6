// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings command behind the main window's "Настройки" button.
#include "language/uilanguage.h"
#include "settings/settingscommand.h"
#include "window/windowhistory.h"

#include <functional>

class QWidget;

// The password dialog (TPasswordDlg) as the settings command's password step: a wrong password
// is told and asked again until it is right or the person cancels.
class WindowPasswordPrompts : public PasswordPrompts {
  public:
    WindowPasswordPrompts(QWidget* owner, Language language) : owner_(owner), language_(language) {}
    std::optional<QString> askPassword() override { return askPasswordUntil({}); }
    void passwordRejected() override;
    std::optional<QString> askPasswordUntil(const std::function<bool(const QString&)>& isRight) override;

  private:
    QWidget* owner_;
    Language language_;
};

// The command: read the record, the password dialog, then the settings dialog (TSettingsForm),
// which asks before each write, writes, reads back and tells the outcome itself. Returns how the
// last write ended (Cancelled when nothing was sent). `refreshState` runs after every write.
SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, SettingsRecord& record,
                                   uint16_t deviceVersion, Language language,
                                   std::function<void()> refreshState, const WindowHistory& history = {});
// The same on the connection's held record and the version of its last status report.
// The record read, and the last one written, are kept in the workshop history when there is one.
SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, Language language,
                                   std::function<void()> refreshState, const WindowHistory& history = {});
