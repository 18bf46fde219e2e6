// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the program reads a file it is given: only a regular file is read (a pipe or a
// device such as /dev/zero would hang or never end), and never more than a valid file of its
// kind can hold.
#include "language/uilanguage.h"

#include "io/result.h"

#include <QByteArray>
#include <QString>

struct FileContents {
    QByteArray bytes; // at most the limit asked for, from the file's start
    qint64 size = 0;  // the whole file's size
};
// The reason of a failure is for a message that names the file (cannotReadText).
using FileReadResult = Result<FileContents>;

// Reads up to `limit` bytes. A larger file is read in part; callers that refuse one compare
// `size` with their limit (see tooLargeReason).
FileReadResult readRegularFile(const QString& path, qint64 limit, Language language);

// Reads what an open stream (standard input) holds, up to `limit` bytes; `size` is what was
// read, and one byte more than `limit` when the stream holds more (its rest is left unread).
FileReadResult readStream(int fd, qint64 limit, Language language);

// The reason given for a file above `limit` bytes.
QString tooLargeReason(qint64 limit, Language language);

// Why a device, a pipe or a folder is not taken where a regular file is wanted.
QString notRegularReason(Language language);

// "Cannot read "FILE": reason" in the language of the texts, for a message naming the file.
QString cannotReadText(const QString& path, const QString& reason, Language language);
