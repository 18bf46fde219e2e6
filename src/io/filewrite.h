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
#include <QByteArray>
#include <QString>

enum class FileAccess {
    Shared,    // a new file gets the usual permissions (umask)
    OwnerOnly, // a new file is readable by its owner alone: it may hold the control password
};

struct FileWriteResult {
    bool ok = false;
    QString reason; // why it failed, for a message that names the file
};

FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes,
                               FileAccess access = FileAccess::Shared);

// For a file that grows as a run goes on (the report of a provisioning line): the bytes are added
// at the end of a regular file (created when missing) and are on the disk before this returns,
// so a run that is interrupted keeps every line already written. A device or a pipe is written
// as a stream, as above.
FileWriteResult appendToFile(const QString& path, const QByteArray& bytes);
