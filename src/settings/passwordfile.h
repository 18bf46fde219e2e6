// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password file (trovik-cli --password-file): the control password is its first line.
#include "language/uilanguage.h"

#include "io/result.h"

#include <QByteArray>
#include <QString>

// How much of a password file is read: one line can never need more.
constexpr qint64 PasswordFileLimit = 256;

// The first line (LF or CR LF ended, UTF-8) of a file that starts with `start` and holds
// `fileSize` bytes; a failure, saying why, when it cannot be a control password.
Result<QString> passwordFromFileStart(const QByteArray& start, qint64 fileSize, Language language);
