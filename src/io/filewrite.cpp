// SPDX-License-Identifier: GPL-3.0-or-later
#include "filewrite.h"

#include "ui/uilanguage.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

FileWriteResult failed(const QString& reason) {
    return {false, reason};
}

FileWriteResult writeThroughTemporary(const QString& path, const QByteArray& bytes, FileAccess access) {
    const bool created = !QFileInfo::exists(path);
    QSaveFile file(path);
    // Never fall back to writing in place: a failed write must leave the old file intact.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    // An existing file keeps its permissions; a new one that may hold the password is private.
    if (created && access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failed(file.errorString());
    // The flush is checked on its own: commit() would drop an error of the final buffered write
    // (a full disk) and rename an empty temporary file over the old one.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    return {true, {}};
}

#ifdef Q_OS_UNIX
// Writes to a reader that has gone raise SIGPIPE; here they fail with EPIPE instead.
class SigpipeBlocked {
  public:
    SigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigpending(&pendingBefore_);
        pthread_sigmask(SIG_BLOCK, &pipe, &saved_);
    }
    ~SigpipeBlocked() {
        if (raised_ && !sigismember(&pendingBefore_, SIGPIPE)) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{0, 0};
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    void raised() { raised_ = true; }

  private:
    sigset_t saved_{}, pendingBefore_{};
    bool raised_ = false;
};

FileWriteResult writeAsStream(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO)
            return failed(BiText{"канал никто не читает", "nothing reads from the pipe"}.text());
        return failed(qt_error_string(errno));
    }
    // Opened without waiting for a reader; the writes may wait for it to take the bytes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SigpipeBlocked guard;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            if (error == EPIPE) guard.raised();
            ::close(fd);
            return failed(qt_error_string(error));
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0 && errno != EINTR) return failed(qt_error_string(errno));
    return {true, {}};
}
#else
FileWriteResult writeAsStream(const QString& path, const QByteArray& bytes) {
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size() || !device.flush())
        return failed(device.errorString());
    return {true, {}};
}
#endif

} // namespace

FileWriteResult appendToFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) return writeAsStream(path, bytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return failed(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) return failed(file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) return failed(qt_error_string(errno));
#endif
    return {true, {}};
}

FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) return writeAsStream(path, bytes);
    return writeThroughTemporary(path, bytes, access);
}
