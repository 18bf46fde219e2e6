// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/fileread.h"

#include "io/systemerror.h"
#include "language/uilanguage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include "io/nativefile_win.h"
#include <io.h>
#endif

namespace {

// Takes the size before reading, so it tells the whole file's length even when `bytes` stops at
// `limit`; callers compare the two to notice a larger file.
FileReadResult readOpen(QFile& file, qint64 limit, Language language) {
    FileContents contents;
    contents.size = file.size();
    contents.bytes = file.read(limit);
    // A failed read and an empty file can both give no bytes; only the error state tells them
    // apart.
    if (file.error() != QFileDevice::NoError) return fail(systemErrorText(file.errorString(), language));
    return contents;
}

} // namespace

QString notRegularReason(Language language) {
    return BiText{"это не обычный файл (устройство, канал или папка)",
                  "it is not a regular file (a device, a pipe or a folder)"}
        .text(language);
}

QString tooLargeReason(qint64 limit, Language language) {
    return BiText{"файл больше %1 байт", "the file is larger than %1 bytes"}.text(language).arg(limit);
}

QString cannotReadText(const QString& path, const QString& reason, Language language) {
    return BiText{"Не удалось прочитать \"%1\": %2", "Cannot read \"%1\": %2"}.text(language).arg(path,
                                                                                                  reason);
}

FileReadResult readRegularFile(const QString& path, qint64 limit, Language language) {
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would wait for a writer) and checked on the open file,
    // so nothing can swap it between the check and the read.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(systemErrorText(errno, language));
    struct stat info {};
    // A folder can be opened for reading too, so it is this check that turns it away.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(notRegularReason(language));
    }
    // Only the open had to return at once; the other flags are kept as they were.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it on every return. When it
    // fails the descriptor is still ours, hence the close below.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(systemErrorText(file.errorString(), language));
    }
    return readOpen(file, limit, language);
#else
    // A path that does not exist passes this check, so that the open below gives the system's own
    // reason.
    if (QFileInfo info(path); info.exists() && !info.isFile()) return fail(notRegularReason(language));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(systemErrorText(file.errorString(), language));
#ifdef Q_OS_WIN
    // NUL, a console or a named pipe opens like a file; the open file says what it is.
    if (!isDiskFile(reinterpret_cast<void*>(_get_osfhandle(file.handle()))))
        return fail(notRegularReason(language));
#endif
    return readOpen(file, limit, language);
#endif
}

#ifdef Q_OS_UNIX
// Reads until the stream ends or limit + 1 bytes have come; the descriptor stays open for the
// caller. With a limit of 100 and a stream of 500 bytes, the loop stops at 101: `size` is 101 and
// `bytes` holds the first 100.
FileReadResult readStream(int fd, qint64 limit, Language language) {
    // One byte past the limit tells a larger stream without reading all of it (it may not end).
    FileContents contents;
    // Starts with 64 KiB at most, so a large limit costs no memory until the data really comes.
    QByteArray bytes(qsizetype(std::min<qint64>(limit + 1, qint64(1) << 16)), Qt::Uninitialized);
    qint64 got = 0;
    while (got <= limit) {
        // Doubles up to limit + 1. Inside the loop `got` is at most `limit`, so there is always
        // room for at least one byte, and a read of 0 can only mean the end of the stream.
        if (got == bytes.size()) bytes.resize(qsizetype(std::min<qint64>(limit + 1, got * 2)));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        // A signal came before any data: nothing is lost, and the read is made again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(systemErrorText(errno, language));
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(qsizetype(got));
    contents.size = got;
    // The extra byte is dropped here but still counted in `size`, which is how the caller learns
    // that the stream held more.
    contents.bytes = bytes.left(qsizetype(std::min(got, limit)));
    return contents;
}
#else
// The same contract through QFile, which is told not to close the caller's descriptor.
FileReadResult readStream(int fd, qint64 limit, Language language) {
    QFile stream;
    if (!stream.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return fail(systemErrorText(stream.errorString(), language));
    FileContents contents;
    contents.bytes = stream.read(limit + 1);
    if (stream.error() != QFileDevice::NoError) return fail(systemErrorText(stream.errorString(), language));
    // Taken before the cut, so that a stream over the limit still shows as limit + 1; a shorter
    // one is not changed by the truncation.
    contents.size = contents.bytes.size();
    contents.bytes.truncate(qsizetype(limit));
    return contents;
}
#endif
