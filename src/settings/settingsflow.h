// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings command behind the main window's "Настройки" button.
#include "settingscommand.h"

#include <functional>

class QWidget;

// The configurator's windows as the settings command's prompts.
class WindowSettingsPrompts : public SettingsPrompts {
  public:
    explicit WindowSettingsPrompts(QWidget* owner, std::function<void()> refreshState)
        : owner_(owner), refreshState_(std::move(refreshState)) {}
    std::optional<QString> askPassword() override;
    void passwordRejected() override;
    bool editSettings(SettingsRecord& record, uint16_t deviceVersion) override;
    void settingsWritten() override {
        if (refreshState_) refreshState_();
    }

  private:
    QWidget* owner_;
    std::function<void()> refreshState_;
};

// The command on the held record and the version of the last status report: the password
// dialog (TPasswordDlg), then the settings dialog (TSettingsForm).
SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, std::function<void()> refreshState);
