// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingscommand.h"

#include "language/uilanguage.h"

#include <array>

// Shared by the edit path and the check after a write. The caller's record is passed in rather
// than returned, because its address decides whether the connection is marked as read.
bool readSettingsRecord(DeviceLink& link, SettingsRecord& record) {
    record.resetForRead();
    if (!link.connected()) return false;
    // The reply lands in a buffer of its own, so a read that breaks off cannot leave the record
    // half old and half new. Byte 0 tells the transport which report is wanted.
    std::array<uint8_t, SettingsRecord::Size> reply{};
    reply[0] = reports::Settings;
    const int n = link.transport().getFeatureReport(reply.data(), reply.size());
    // The count has to match exactly: an error code, a short reply and a longer one are all turned
    // down before the record is touched.
    if (n != reports::completeFeatureReply(reports::SettingsLength)) return false;
    record.replace(reply.data(), SettingsRecord::Size);
    // The link's own record notes the connection it was read in: a later download of the same
    // tracker takes its SIM2 columns from it.
    if (&record == &link.connection().SettingsBlock)
        link.connection().settingsReadIn = link.connectionNumber();
    return true;
}

Result<int, SettingsOutcome> writeSettingsRecord(DeviceLink& link, const SettingsRecord& record,
                                                 uint16_t deviceVersion) {
    // A copy is sent, so byte 0 can be set to the report ID whatever the record holds there, and
    // the caller's record stays unchanged.
    std::array<uint8_t, SettingsRecord::Size> out = record.bytes();
    out[0] = reports::Settings;
    const int sent =
        link.transport().sendFeatureReport(out.data(), size_t(reports::settingsWriteLength(deviceVersion)));
    // Only -1 counts as a refusal; any other count is handed back as the value of a successful
    // result. Whether the device kept the bytes is learned only by reading back, as
    // writeAndReadBack does.
    if (sent == -1) return fail(SettingsOutcome::WriteFailed);
    return sent;
}

// Compares against the password inside the record, so the record must have been read from this
// tracker first. Acceptance is kept on the link, not in the record.
PasswordCheck checkControlPassword(DeviceLink& link, const SettingsRecord& record, PasswordPrompts& prompts) {
    if (record.textEmpty(field::ControlPassword)) {
        // A record without a password also marks the link, so a password set afterwards is not
        // asked for as long as the link keeps that mark.
        link.setPasswordAccepted();
        return PasswordCheck::Accepted;
    }
    if (link.passwordAccepted()) return PasswordCheck::Accepted;
    const QString password = record.text(field::ControlPassword, field::PasswordWidth);
    const std::optional<QString> typed =
        prompts.askPasswordUntil([&password](const QString& text) { return text == password; });
    if (!typed) return PasswordCheck::Cancelled;
    // Needed although a predicate was passed: the default askPasswordUntil ignores it and returns
    // whatever was typed. With such a prompt, one wrong entry ends here as Refused.
    if (*typed != password) {
        prompts.passwordRejected();
        return PasswordCheck::Refused;
    }
    link.setPasswordAccepted();
    return PasswordCheck::Accepted;
}

// The read comes before the password step because that step takes the expected password from the
// fresh record. On a password failure the record already holds the tracker's settings, so callers
// must go by the result and not by the record's content.
Result<void, SettingsOutcome> openSettingsForEdit(DeviceLink& link, SettingsRecord& record,
                                                  PasswordPrompts& prompts) {
    const auto ended = [](SettingsOutcome outcome) { return fail(outcome); };
    if (!link.connected()) {
        record.resetForRead();
        return ended(SettingsOutcome::NotConnected);
    }
    if (!readSettingsRecord(link, record)) return ended(SettingsOutcome::ReadFailed);
    switch (checkControlPassword(link, record, prompts)) {
    case PasswordCheck::Cancelled:
        return ended(SettingsOutcome::PasswordCancelled);
    case PasswordCheck::Refused:
        return ended(SettingsOutcome::PasswordRefused);
    case PasswordCheck::Accepted:
        break;
    }
    return {};
}

// Each early return leaves the later members at their defaults, so an unconnected link gives
// DeviceLost with readBack false.
SettingsWriteCheck writeAndReadBack(DeviceLink& link, const SettingsRecord& record, uint16_t deviceVersion) {
    SettingsWriteCheck check;
    if (!link.connected()) return check;
    if (!writeSettingsRecord(link, record, deviceVersion)) {
        check.outcome = SettingsOutcome::WriteFailed;
        return check;
    }
    // Written stands from here on, even when the read below fails or bytes differ; confirmed() is
    // what joins the three conditions.
    check.outcome = SettingsOutcome::Written;
    SettingsRecord back;
    check.readBack = readSettingsRecord(link, back);
    if (!check.readBack) return check;
    // Older firmware takes only the first 503 bytes; the rest is not the write's to compare.
    const int written = reports::settingsWriteLength(deviceVersion);
    // Starts from the record and lays the bytes that were sent over it. With a write length of
    // 503, bytes 503 and 504 come from the record, so they do not show up as changes when the two
    // are compared.
    check.back = record;
    check.back.replace(back.data(), written);
    // Byte 0 is the report ID and no setting, so offsets run from 1 to 502 for a 503-byte write
    // and to 504 for a full one.
    for (int i = 1; i < written; ++i)
        if (back.u8(i) != record.u8(i)) check.differing.push_back(i);
    return check;
}

// Unlike writeAndReadBack this does not read the record again: Written means only that the
// transfer was not refused.
SettingsOutcome runSettingsCommand(DeviceLink& link, SettingsRecord& record, uint16_t deviceVersion,
                                   SettingsPrompts& prompts) {
    if (const auto opened = openSettingsForEdit(link, record, prompts); !opened) return opened.kind();
    if (!prompts.editSettings(record, deviceVersion)) return SettingsOutcome::Cancelled;
    // The polling cycle runs while the dialog is open and may have lost the device.
    const bool connected = link.connected();
    // The connection state is taken once and used for both the send and the outcome, so a lost
    // device is told apart from a refused write and nothing is sent to it.
    const bool sent = connected && writeSettingsRecord(link, record, deviceVersion).ok();
    if (!connected) return SettingsOutcome::DeviceLost;
    return sent ? SettingsOutcome::Written : SettingsOutcome::WriteFailed;
}

QString settingsOutcomeReason(SettingsOutcome outcome, Language language) {
    switch (outcome) {
    case SettingsOutcome::NotConnected:
        return BiText{"Трекер не подключён.", "No tracker is connected."}.text(language);
    case SettingsOutcome::ReadFailed:
        return BiText{"Настройки не удалось прочитать.", "The settings could not be read."}.text(language);
    case SettingsOutcome::PasswordCancelled:
        return BiText{"Пароль не введён.", "No password was given."}.text(language);
    case SettingsOutcome::PasswordRefused:
        return words::IncorrectPassword.text(language);
    case SettingsOutcome::DeviceLost:
        return BiText{"Связь с трекером потеряна.", "The tracker was lost."}.text(language);
    case SettingsOutcome::WriteFailed:
        return BiText{"Трекер не принял настройки.", "The tracker did not take the settings."}.text(language);
    case SettingsOutcome::Cancelled:
    case SettingsOutcome::Written:
        break;
    }
    return {};
}
