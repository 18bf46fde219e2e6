// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingscommand.h"

#include "ui/uilanguage.h"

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

PasswordCheck checkControlPassword(DeviceLink& link, const SettingsRecord& record, SettingsPrompts& prompts) {
    if (record.textEmpty(field::ControlPassword)) {
        link.setPasswordAccepted();
        return PasswordCheck::Accepted;
    }
    if (link.passwordAccepted()) return PasswordCheck::Accepted;
    const std::optional<QString> typed = prompts.askPassword();
    if (!typed) return PasswordCheck::Cancelled;
    if (*typed != record.text(field::ControlPassword, field::PasswordWidth)) {
        prompts.passwordRejected();
        return PasswordCheck::Refused;
    }
    link.setPasswordAccepted();
    return PasswordCheck::Accepted;
}

SettingsOutcome runSettingsCommand(DeviceLink& link, SettingsRecord& record, uint16_t deviceVersion,
                                   SettingsPrompts& prompts) {
    if (!link.connected()) {
        record.resetForRead();
        return SettingsOutcome::NotConnected;
    }
    if (!readSettingsRecord(link, record)) return SettingsOutcome::ReadFailed;
    switch (checkControlPassword(link, record, prompts)) {
    case PasswordCheck::Cancelled:
        return SettingsOutcome::PasswordCancelled;
    case PasswordCheck::Refused:
        return SettingsOutcome::PasswordRefused;
    case PasswordCheck::Accepted:
        break;
    }
    if (!prompts.editSettings(record, deviceVersion)) return SettingsOutcome::Cancelled;
    // The polling cycle runs while the dialog is open and may have lost the device.
    const bool connected = link.connected();
    const bool sent = connected && writeSettingsRecord(link, record, deviceVersion) != -1;
    prompts.settingsWritten();
    if (!connected) return SettingsOutcome::DeviceLost;
    return sent ? SettingsOutcome::Written : SettingsOutcome::WriteFailed;
}

QString settingsOutcomeReason(SettingsOutcome outcome) {
    switch (outcome) {
    case SettingsOutcome::NotConnected:
        return BiText{"Трекер не подключён.", "No tracker is connected."}.text();
    case SettingsOutcome::ReadFailed:
        return BiText{"Настройки не удалось прочитать.", "The settings could not be read."}.text();
    case SettingsOutcome::PasswordCancelled:
        return BiText{"Пароль не введён.", "No password was given."}.text();
    case SettingsOutcome::PasswordRefused:
        return BiText{"Неверный пароль!", "Incorrect password!"}.text();
    case SettingsOutcome::DeviceLost:
        return BiText{"Связь с трекером потеряна.", "The tracker was lost."}.text();
    case SettingsOutcome::WriteFailed:
        return BiText{"Трекер не принял настройки.", "The tracker did not take the settings."}.text();
    case SettingsOutcome::Cancelled:
    case SettingsOutcome::Written:
        break;
    }
    return {};
}
