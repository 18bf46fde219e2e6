// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries the device work leaves in the history: a connection, a settings record read or
// written, a firmware upload, a provisioned unit. Each is one transaction, whole or absent.
#include "device/trackerconnection.h"
#include "history/historystore.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

// The tracker of a connection, as the history names it.
HistoryTracker historyTracker(const TrackerConnection& connection);

Result<> recordConnection(HistoryStore& store, const HistoryTracker& tracker, HistorySource source);

// The record is kept with its secrets blanked (the control password, the APN passwords, the
// PINs): only whether each is set and whether it differs from the tracker's previous record
// (secrettag.h says how that is told without keeping anything a secret can be found from).
Result<> recordSettings(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                        bool written, const SettingsRecord& record);

// The image's name, size and SHA-256, and how the upload ended (`outcome`: ok, failed,
// interrupted; `note`: how far it got).
Result<> recordFirmware(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                        const QString& fileName, const QByteArray& image, const QString& outcome,
                        const QString& note);

// A unit's outcome; the record written, when there is one, is kept as a settings write keeps its.
Result<> recordProvision(HistoryStore& store, const HistoryTracker& tracker, bool ok,
                         const QStringList& changedKeys, const QString& message,
                         const std::optional<SettingsRecord>& written = std::nullopt);

// A copy of the record without its secrets, as the history keeps it.
SettingsRecord withoutPassword(const SettingsRecord& record);
// The control password's bytes (up to its end), as the hash takes them.
QByteArray passwordBytes(const SettingsRecord& record);

// Within the migration that stops keeping the secrets: every settings record held is blanked.
Result<> scrubSecrets(HistoryStore& store);
