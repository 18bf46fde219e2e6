// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/filewrite.h"

#include "io/fileread.h"
#include "io/systemerror.h"
#include "language/uilanguage.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Large files go to the system a megabyte at a time: one write of a 23 MB export took the kernel
// 51 ms here, the same bytes in 1 MB pieces 5 ms.
constexpr qsizetype WritePiece = qsizetype(1) << 20;

#ifdef Q_OS_UNIX
// A new private file is first made empty and owner-only under its own name: QSaveFile gives the
// temporary file of a new one the usual modes until they are changed, that of an existing file
// owner-only from the start, and the result the existing file's modes. True when it was made here.
bool placeOwnerOnly(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}
#else
bool placeOwnerOnly(const QString&) {
    return false;
}
#endif

Result<> writeThroughTemporary(const QString& path, const QByteArray& bytes, FileAccess access,
                               Language language) {
    const bool created = !QFileInfo::exists(path);
    // An existing file keeps its permissions; a new one that may hold a secret is private.
    const bool placed = created && access == FileAccess::OwnerOnly && placeOwnerOnly(path);
    // What failed leaves no empty file in place of the one that was not written.
    auto failed = [&](const QString& reason) -> Result<> {
        if (placed) QFile::remove(path);
        return fail(reason);
    };
    QSaveFile file(path);
    // Never fall back to writing in place: a failed write must leave the old file intact.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return failed(systemErrorText(file.errorString(), language));
    if (created && access == FileAccess::OwnerOnly && !placed &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failed(systemErrorText(file.errorString(), language));
    // The flush is checked on its own: commit() would drop an error of the final buffered write
    // (a full disk) and rename an empty temporary file over the old one.
    // A piece written in part is followed by the rest, whose write then says why (a full disk).
    bool written = true;
    for (qsizetype at = 0; written && at < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + at, std::min(WritePiece, bytes.size() - at));
        written = n > 0;
        if (written) at += qsizetype(n);
    }
    if (!written || !file.flush() || !file.commit()) {
        const QString reason = systemErrorText(file.errorString(), language);
        file.cancelWriting();
        return failed(reason);
    }
    return {};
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

// Writes all of `bytes`, again after a signal; 0, or the errno of the write that failed (a write
// that takes nothing counts as a full disk).
int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min(left, WritePiece)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

Result<> writeAsStream(const QString& path, const QByteArray& bytes, Language language) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO)
            return fail(BiText{"канал никто не читает", "nothing reads from the pipe"}.text(language));
        return fail(systemErrorText(errno, language));
    }
    // Opened without waiting for a reader; the writes may wait for it to take the bytes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SigpipeBlocked guard;
    if (const int error = writeAll(fd, bytes)) {
        if (error == EPIPE) guard.raised();
        ::close(fd);
        return fail(systemErrorText(error, language));
    }
    if (::close(fd) != 0 && errno != EINTR) return fail(systemErrorText(errno, language));
    return {};
}
#else
Result<> writeAsStream(const QString& path, const QByteArray& bytes, Language language) {
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size() || !device.flush())
        return fail(systemErrorText(device.errorString(), language));
    return {};
}
#endif

} // namespace

#ifdef Q_OS_UNIX
Result<void, StreamFailure> writeToDescriptor(int fd, const QByteArray& bytes, Language language) {
    SigpipeBlocked guard;
    const int error = writeAll(fd, bytes);
    if (!error) return {};
    if (error != EPIPE) return fail(StreamFailure::Failed, systemErrorText(error, language));
    guard.raised();
    return fail(StreamFailure::ReaderGone, systemErrorText(error, language));
}

Result<> appendLine(const QString& path, const QByteArray& header, const QByteArray& line,
                    Language language) {
    const QByteArray name = QFile::encodeName(path);
    // A pipe or a device is refused before it is opened (opening one may wait or act), and
    // again on the open file, so nothing can swap it in between.
    struct stat info {};
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(notRegularReason(language));
    const int fd =
        ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return fail(systemErrorText(errno, language));
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(notRegularReason(language));
    }
    const off_t oldSize = info.st_size;
    QByteArray bytes;
    if (!line.isEmpty()) {
        char last = '\n';
        if (oldSize > 0 && ::pread(fd, &last, 1, oldSize - 1) != 1) {
            const int error = errno;
            ::close(fd);
            return fail(systemErrorText(error, language));
        }
        if (oldSize == 0) bytes = header;
        // A last line left without its end (by hand, or by another program) keeps it to itself.
        else if (last != '\n')
            bytes = line.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
        bytes += line;
    }
    int error = writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = errno;
    // A line cut short (a full disk) would be glued to the next one: cut the file back to
    // where it ended, so the line is whole or absent.
    if (error && ::ftruncate(fd, oldSize) == 0) ::fsync(fd);
    ::close(fd);
    if (error) return fail(systemErrorText(error, language));
    return {};
}
#endif // Windows: io/filewrite_win.cpp

#ifdef Q_OS_UNIX
Result<> AppendingFile::open(const QString& path, const QByteArray& start, Language language,
                             FileAccess access) {
    close();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(notRegularReason(language));
    // As writeWholeFile: an existing file keeps its permissions.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          access == FileAccess::OwnerOnly ? 0600 : 0666);
    if (fd < 0) return fail(systemErrorText(errno, language));
    // Checked again on the open file, so nothing can swap a pipe in between; only then emptied.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(notRegularReason(language));
    }
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(systemErrorText(error, language));
    }
    fd_ = fd;
    size_ = 0;
    language_ = language;
    return append(start);
}

Result<> AppendingFile::append(const QByteArray& piece) {
    if (fd_ < 0) return fail(qt_error_string(EBADF));
    if (const int error = writeAll(fd_, piece)) {
        // Cut back to the last whole piece, so that what follows starts on a clean line.
        if (::ftruncate(fd_, off_t(size_)) == 0) ::lseek(fd_, 0, SEEK_END);
        return fail(systemErrorText(error, language_));
    }
    size_ += piece.size();
    return {};
}

void AppendingFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
#endif // Windows: io/filewrite_win.cpp

AppendingFile::~AppendingFile() {
    close();
}

bool writtenAsStream(const QString& path) {
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

Result<> writeWholeFile(const QString& path, const QByteArray& bytes, Language language, FileAccess access) {
    if (writtenAsStream(path)) return writeAsStream(path, bytes, language);
    return writeThroughTemporary(path, bytes, access, language);
}

QString cannotWriteText(const QString& path, const QString& reason, Language language) {
    return BiText{"Не удалось записать \"%1\": %2", "Cannot write \"%1\": %2"}.text(language).arg(path,
                                                                                                  reason);
}
