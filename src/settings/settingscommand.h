// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings command: read the record, ask for the control password when it has one,
// let the person edit it, and write it back. The person is reached through SettingsPrompts,
// so the configurator's windows and the command-line tool share the flow.
#include "device/devicelink.h"
#include "settingsrecord.h"

#include <QString>
#include <optional>

class SettingsPrompts {
  public:
    virtual ~SettingsPrompts() = default;
    // The typed password, or nothing when the prompt was closed without OK.
    virtual std::optional<QString> askPassword() = 0;
    // Tells the person "Incorrect password!".
    virtual void passwordRejected() = 0;
    // Shows the record for editing (version rules, fill, modal dialog) and, when confirmed,
    // writes the edited values back into it. True when confirmed.
    virtual bool editSettings(SettingsRecord& record, uint16_t deviceVersion) = 0;
    // After a confirmed edit, whether or not anything was sent.
    virtual void settingsWritten() {}
};

// How the settings command ended. The window stays silent on device failures; the
// command-line tool tells them (settingsOutcomeReason) and exits by them.
enum class SettingsOutcome {
    NotConnected,
    ReadFailed,
    PasswordCancelled,
    PasswordRefused,
    Cancelled,   // the edit was not confirmed: nothing sent
    DeviceLost,  // lost while the dialog was open: nothing sent
    WriteFailed, // the record was sent and the device refused it
    Written
};

// A short text saying what went wrong; empty for Written and Cancelled.
QString settingsOutcomeReason(SettingsOutcome outcome);

enum class PasswordCheck { Accepted, Cancelled, Refused };

// Reads feature report 10. The record is replaced only by a complete reply; a failed or short
// read leaves it as it was (apart from byte 0, which is always the report ID).
bool readSettingsRecord(DeviceLink& link, SettingsRecord& record);
// Sends the record: 505 bytes for firmware above 9.00, else the first 503. -1 on failure.
int writeSettingsRecord(DeviceLink& link, const SettingsRecord& record, uint16_t deviceVersion);
// The password step: accepted when the record has no password, it was given before during
// this connection, or the person types it exactly.
PasswordCheck checkControlPassword(DeviceLink& link, const SettingsRecord& record, SettingsPrompts& prompts);

SettingsOutcome runSettingsCommand(DeviceLink& link, SettingsRecord& record, uint16_t deviceVersion,
                                   SettingsPrompts& prompts);
