// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the program writes a file, from the window, the command-line tool and the
// simulator alike.
//  - A regular file (or a new one) is written whole or not at all: the bytes go to a temporary
//    file beside it, every write, the flush and the commit are checked, and only then does it
//    replace the old file. A full disk fails and leaves the old file as it was.
//  - A device or a pipe is written as a stream, in place: it fails or succeeds as that device
//    does and is never replaced by a regular file. A pipe nobody reads fails at once instead
//    of waiting for a reader.
#include "language/uilanguage.h"

#include "io/result.h"

#include <QByteArray>
#include <QString>

enum class FileAccess {
    Shared,    // a new file gets the usual permissions (umask)
    OwnerOnly, // a new file is readable by its owner alone (0600), from its first byte: it may hold
               // a password (a .tcfg file, a recording) or what is handed to support (a bundle)
};

// The reason of a failure is in `language`, for a message that names the file (cannotWriteText).
Result<> writeWholeFile(const QString& path, const QByteArray& bytes, Language language,
                        FileAccess access = FileAccess::Shared);
// writeWholeFile writes `path` as a stream (a device or a pipe, which may wait for its reader).
bool writtenAsStream(const QString& path);

// For a file that grows a line at a time as a run goes on (the report of a provisioning line):
// `line` (ending in its line end) is added at the end of a regular file, created when missing,
// with `header` first when the file is empty, and a line end first when the last line lacks
// one. The line is on the disk before this returns, or, when it cannot be written whole (a full
// disk), the file is cut back to what it held: a line is whole or absent. Anything but a
// regular file is refused. An empty `line` only checks that the file can be appended to.
Result<> appendLine(const QString& path, const QByteArray& header, const QByteArray& line, Language language);

// A file that grows by one piece at a time as a session goes on (a recording of the exchanges with
// the tracker): started empty, each piece written to the system at once, so a crash of the
// program leaves every piece written before it. A piece is whole or absent: a short write (a
// full disk) cuts the file back and fails. Anything but a regular file is refused.
class AppendingFile {
  public:
    AppendingFile() = default;
    ~AppendingFile();
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    // Creates the file, or empties an existing one, and writes `start` to it.
    Result<> open(const QString& path, const QByteArray& start, Language language,
                  FileAccess access = FileAccess::Shared);
    Result<> append(const QByteArray& piece);
    bool isOpen() const { return fd_ >= 0; }
    void close();

  private:
    int fd_ = -1;
    qint64 size_ = 0;
    Language language_ = Language::Russian;
};

// How a write to a stream that stays open (standard output) can fail: the reader went away (a
// pipe into `head` that has read enough), or anything else.
enum class StreamFailure { Failed, ReaderGone };
// Writes all of `bytes` to an open descriptor, again after a signal. A reader that has gone
// fails as ReaderGone, without SIGPIPE ending the program.
Result<void, StreamFailure> writeToDescriptor(int fd, const QByteArray& bytes, Language language);

// "Cannot write "FILE": reason" in the language of the texts, for a message naming the file.
QString cannotWriteText(const QString& path, const QString& reason, Language language);
