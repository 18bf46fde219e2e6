// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The secrets of a settings record (the control password, each SIM's APN password and PIN) as the
// history keeps them: never the value, nor anything a value can be found from by trying guesses
// against the database. Each is kept as set or not, and as a keyed hash (HMAC-SHA256) under this
// bench's own key, which lives beside the settings file (~/.config/Trovik/history.key, owner-only)
// and never in the database: with the key a later record tells that a secret changed; without it
// (the database alone, a copy, another bench) the hash says nothing.
#include "settings/settingsrecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

struct RecordSecret {
    int offset, width;
    const char* key; // the setting's key, as the timeline names it
    bool number;     // a PIN: a number, 0 when none
};
// In the order of their bits (bit 0 the control password).
extern const std::array<RecordSecret, 5> RecordSecrets;
constexpr int AllSecrets = (1 << 5) - 1;

// Bit per secret that `record` holds (a text not empty, a PIN not 0).
int secretsSet(const SettingsRecord& record);
// The record with every secret blanked (texts and PINs zero).
SettingsRecord withoutSecrets(const SettingsRecord& record);

struct BenchKey {
    QByteArray key; // 32 random bytes
    QString id;     // names the key in the database (a hash of it, which tells nothing of it)
};
// This bench's key, made on first use; none when it can neither be read nor made (then no
// comparison is made).
std::optional<BenchKey> benchKey();
QString benchKeyPath();

// The tags of the record's secrets, 16 bytes each in bit order, for the tracker `imei` (the same
// password on two trackers gives two tags).
QByteArray secretTags(const BenchKey& key, int64_t imei, const SettingsRecord& record);
// Bits of the secrets whose tags differ.
int tagsDiffer(const QByteArray& a, const QByteArray& b);
