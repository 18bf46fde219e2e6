// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/fileread.h"

#include "language/uilanguage.h"

#include <QFile>
#include <QFileInfo>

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

FileReadResult readOpen(QFile& file, qint64 limit) {
    FileContents contents;
    contents.size = file.size();
    contents.bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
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
    if (fd < 0) return fail(qt_error_string(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(notRegularReason(language));
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return readOpen(file, limit);
#else
    if (QFileInfo info(path); info.exists() && !info.isFile()) return fail(notRegularReason(language));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
#ifdef Q_OS_WIN
    // NUL, a console or a named pipe opens like a file; the open file says what it is.
    if (!isDiskFile(reinterpret_cast<void*>(_get_osfhandle(file.handle()))))
        return fail(notRegularReason(language));
#endif
    return readOpen(file, limit);
#endif
}
