// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control password as the history keeps it: never the password, only a salted slow hash
// (PBKDF2-HMAC-SHA256, a random salt per record), enough to tell whether it changed.
#include <QByteArray>

struct PasswordHash {
    QByteArray salt, hash;
    int rounds = 0;
};

constexpr int PasswordHashRounds = 60000;

// The hash of `password` with a fresh random salt.
PasswordHash hashPassword(const QByteArray& password, int rounds = PasswordHashRounds);
// Whether `password` hashes to `known` with its salt and rounds.
bool samePassword(const QByteArray& password, const PasswordHash& known);

// PBKDF2 with HMAC-SHA256 (RFC 8018), `length` bytes.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int length);
