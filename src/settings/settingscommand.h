// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings command: read the record, ask for the control password when it has one,
// let the person edit it, and write it back. The person is reached through SettingsPrompts
// (the command-line tool's, the provisioning line's); the settings window takes the steps up to
// the edit (openSettingsForEdit, its password dialog as PasswordPrompts) and writes itself.
#include "device/devicelink.h"
#include "io/result.h"
#include "language/uilanguage.h"
#include "settings/settingsrecord.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The password step's side of the person.
class PasswordPrompts {
  public:
    virtual ~PasswordPrompts() = default;
    // The typed password, or nothing when the prompt was closed without OK.
    virtual std::optional<QString> askPassword() = 0;
    // Tells the person words::IncorrectPassword.
    virtual void passwordRejected() = 0;
    // Asks until `isRight` takes the typed text or the person gives up. One try unless a prompt
    // can keep asking (the window's stays open after a wrong password).
    virtual std::optional<QString> askPasswordUntil(const std::function<bool(const QString&)>& isRight) {
        (void)isRight;
        return askPassword();
    }
};

class SettingsPrompts : public PasswordPrompts {
  public:
    // Gives the record its edited values. True when they are to be sent.
    virtual bool editSettings(SettingsRecord& record, uint16_t deviceVersion) = 0;
};

// How the settings command ended. The command-line tool tells it (settingsOutcomeReason) and
// exits by it; the settings window tells how its writes end, and says nothing when the record
// cannot be read before the dialog opens.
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
QString settingsOutcomeReason(SettingsOutcome outcome, Language language);

enum class PasswordCheck { Accepted, Cancelled, Refused };

// Reads feature report 10. The record is replaced only by a complete reply; a failed or short
// read leaves it as it was (apart from byte 0, which is always the report ID). The link's own
// record (its connection's SettingsBlock) is marked as read during the link's connection.
bool readSettingsRecord(DeviceLink& link, SettingsRecord& record);
// Sends the record: 505 bytes for firmware above 9.00, else the first 503. The length sent, or
// the device's refusal (WriteFailed; settingsOutcomeReason tells it in the caller's language).
Result<int, SettingsOutcome> writeSettingsRecord(DeviceLink& link, const SettingsRecord& record,
                                                 uint16_t deviceVersion);
// The password step: accepted when the record has no password, it was given before during
// this connection, or the person types it exactly.
PasswordCheck checkControlPassword(DeviceLink& link, const SettingsRecord& record, PasswordPrompts& prompts);
// The steps before the edit: read the record and pass the password step. Success when the edit
// may go on, else how the command ended (the kind; settingsOutcomeReason tells it in the
// caller's language).
Result<void, SettingsOutcome> openSettingsForEdit(DeviceLink& link, SettingsRecord& record,
                                                  PasswordPrompts& prompts);

// A write checked as `settings write` checks it: the record sent, then read back and compared
// over the bytes sent.
struct SettingsWriteCheck {
    SettingsOutcome outcome = SettingsOutcome::DeviceLost; // Written, WriteFailed or DeviceLost
    bool readBack = false;                                 // after Written: the record could be read back
    SettingsRecord back;        // what was read back, with the bytes not sent taken from the record
    std::vector<int> differing; // offsets of sent bytes that read back differently
    bool confirmed() const { return outcome == SettingsOutcome::Written && readBack && differing.empty(); }
};
SettingsWriteCheck writeAndReadBack(DeviceLink& link, const SettingsRecord& record, uint16_t deviceVersion);

SettingsOutcome runSettingsCommand(DeviceLink& link, SettingsRecord& record, uint16_t deviceVersion,
                                   SettingsPrompts& prompts);
