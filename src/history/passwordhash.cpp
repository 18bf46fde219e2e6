// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/passwordhash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

// Derives password hashes with PBKDF2 and checks passwords against them. hashPassword draws a salt
// and stores it with the rounds beside the hash; samePassword repeats the derivation with those
// stored values.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int length) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    // Each block adds 32 bytes: a length of 32 takes one block, 40 takes two and is cut at the
    // end.
    for (quint32 block = 1; key.size() < length; ++block) {
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(counter, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the HMAC above was already the first round.
        for (int i = 1; i < rounds; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key += t;
    }
    return key.left(length);
}

PasswordHash hashPassword(const QByteArray& password, int rounds) {
    PasswordHash h;
    h.salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(h.salt.data()), 4);
    h.rounds = rounds;
    h.hash = pbkdf2Sha256(password, h.salt, rounds, 32);
    return h;
}

bool samePassword(const QByteArray& password, const PasswordHash& known) {
    // Rounds of 0 mean no usable hash and match no password.
    return known.rounds > 0 && pbkdf2Sha256(password, known.salt, known.rounds, 32) == known.hash;
}
