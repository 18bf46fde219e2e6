// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard input and output as files of the commands: "-" names them where a file is given
// (`-o -`, `settings show -`), and /dev/stdout names standard output too.
//
// A reader of standard output that stops early (`trovik-cli log | head`) is no error: what is
// written after it has gone is dropped, outputReaderGone() says so, a command that follows the
// tracker stops, and the exit code is the command's own, with nothing told about the pipe.
#include "io/fileread.h"
#include "io/result.h"
#include "language/uilanguage.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

bool namesStandardOutput(const QString& path);
bool namesStandardInput(const QString& path);

// The language of the reasons told when standard output cannot be written.
void setStandardOutputLanguage(Language language);
// The device under out(): each write goes to descriptor 1 whole, through the program's writer.
QIODevice& standardOutput();
// Whether the reader of standard output has gone (a closed pipe).
bool outputReaderGone();

// A command's output file written to standard output, after what out() holds. Bytes with control
// characters (a binary file, or text that would drive the terminal) are refused when standard
// output is a terminal.
Result<> writeStandardOutput(const QByteArray& bytes, Language language);
// Standard input as a file of at most `limit` bytes (see readStream); it is read once, so a
// second "-" in one command fails.
FileReadResult readStandardInput(qint64 limit, Language language);
