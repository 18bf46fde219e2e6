// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingscommand.h"

#include <array>

bool readSettingsRecord(DeviceLink& link, SettingsRecord& record) {
    record.resetForRead();
    if (!link.connected()) return false;
    std::array<uint8_t, SettingsRecord::Size> reply{};
    reply[0] = reports::Settings;
    const int n = link.transport().getFeatureReport(reply.data(), reply.size());
    if (n != reports::completeFeatureReply(reports::SettingsLength)) return false;
    record.replace(reply.data(), SettingsRecord::Size);
    return true;
}

int writeSettingsRecord(DeviceLink& link, const SettingsRecord& record, uint16_t deviceVersion) {
    std::array<uint8_t, SettingsRecord::Size> out = record.bytes();
    out[0] = reports::Settings;
    return link.transport().sendFeatureReport(out.data(),
                                              size_t(reports::settingsWriteLength(deviceVersion)));
}

SettingsOutcome checkControlPassword(DeviceLink& link, const SettingsRecord& record,
                                     SettingsPrompts& prompts) {
    if (record.textEmpty(field::ControlPassword)) {
        link.setPasswordAccepted();
        return SettingsOutcome::Written;
    }
    if (link.passwordAccepted()) return SettingsOutcome::Written;
    const std::optional<QString> typed = prompts.askPassword();
    if (!typed) return SettingsOutcome::PasswordCancelled;
    if (*typed != record.text(field::ControlPassword, field::PasswordWidth)) {
        prompts.passwordRejected();
        return SettingsOutcome::PasswordRefused;
    }
    link.setPasswordAccepted();
    return SettingsOutcome::Written;
}

SettingsOutcome runSettingsCommand(DeviceLink& link, SettingsRecord& record, uint16_t deviceVersion,
                                   SettingsPrompts& prompts) {
    if (!link.connected()) {
        record.resetForRead();
        return SettingsOutcome::NotConnected;
    }
    if (!readSettingsRecord(link, record)) return SettingsOutcome::ReadFailed;
    const SettingsOutcome password = checkControlPassword(link, record, prompts);
    if (password != SettingsOutcome::Written) return password;
    if (!prompts.editSettings(record, deviceVersion)) return SettingsOutcome::Cancelled;
    // The polling cycle runs while the dialog is open and may have lost the device.
    const bool sent = link.connected();
    if (sent) writeSettingsRecord(link, record, deviceVersion);
    prompts.settingsWritten();
    return sent ? SettingsOutcome::Written : SettingsOutcome::DeviceLost;
}
