// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small tmpfs on a temporary folder, for full-disk cases. Mounting needs root; a test
// skips when it cannot mount.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class SmallDisk {
  public:
#ifdef _WIN32
    SmallDisk() = default; // no small filesystem to mount: the full-disk cases skip
#else
    SmallDisk() {
        mounted_ = geteuid() == 0 &&
                   ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
#endif
    bool mounted() const {
        return mounted_;
    }
    QString filePath(const QString& name) const {
        return dir_.filePath(name);
    }
    // Takes every free byte, so that the next write fails with ENOSPC.
    void fill() {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray chunk(512, 'x');
        while (filler.write(chunk) == chunk.size()) {
        }
    }
    // Names in the folder other than the filler: a failed write must leave no temporary file.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A named pipe in `dir`.
// Windows: a named pipe of that name (\\.\pipe\...), open until the test program ends.
inline QString makeFifo(const QTemporaryDir& dir, const QString& name) {
#ifdef _WIN32
    const QString path = QStringLiteral("\\\\.\\pipe\\trovik-%1-%2-%3")
                             .arg(GetCurrentProcessId())
                             .arg(qHash(dir.path()))
                             .arg(name);
    const HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(path.utf16()), PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    return pipe == INVALID_HANDLE_VALUE ? QString() : path;
#else
    const QString path = dir.filePath(name);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
#endif
}
