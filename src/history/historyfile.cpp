// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyfile.h"

#include "io/fileread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX

QString quoted(const QString& path) {
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QByteArray nameOf(const QString& path) {
    return QFile::encodeName(path);
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(nameOf(path).constData(), &info) == 0;
}

bool writable(const QString& path, int how = W_OK) {
    return ::access(nameOf(path).constData(), how) == 0;
}

// The missing folders of `folder`, each made owner-only; those already there are left as they are.
bool makeFolders(const QString& folder) {
    const QString parent = QFileInfo(folder).path();
    struct stat info {};
    if (::stat(nameOf(folder).constData(), &info) == 0) return S_ISDIR(info.st_mode);
    if (parent != folder && !makeFolders(parent)) return false;
    return ::mkdir(nameOf(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// The group's and others' access taken away, from a file or folder this user owns.
void makePrivate(const QString& path) {
    struct stat info {};
    const QByteArray name = nameOf(path);
    if (::lstat(name.constData(), &info) != 0 || info.st_uid != geteuid() || S_ISLNK(info.st_mode)) return;
    if (info.st_mode & 077) ::chmod(name.constData(), info.st_mode & 07700);
}

// Why the path cannot be a history file; empty when it can (a regular file, or a link to an
// SQLite database, or nothing yet).
QString refusalOf(const QString& path, Language language) {
    struct stat info {};
    if (::lstat(nameOf(path).constData(), &info) != 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("%1: %2").arg(quoted(path), qt_error_string(errno));
    if (S_ISREG(info.st_mode)) return {};
    if (!S_ISLNK(info.st_mode)) return QStringLiteral("%1: %2").arg(quoted(path), notRegularReason(language));
    if (::stat(nameOf(path).constData(), &info) != 0)
        return BiText{"%1 — ссылка в никуда", "%1 is a link to nothing"}.text(language).arg(quoted(path));
    if (!S_ISREG(info.st_mode))
        return BiText{"%1 — ссылка на устройство, канал или папку, а не на файл базы",
                      "%1 is a link to a device, a pipe or a folder, not to a database file"}
            .text(language)
            .arg(quoted(path));
    // A link is followed only to a database: an unrelated file would be made one.
    const FileReadResult head = readRegularFile(path, 16, language);
    if (!head || head->bytes != QByteArray("SQLite format 3", 16))
        return BiText{"%1 — ссылка на файл, который не является базой SQLite",
                      "%1 is a link to a file that is not an SQLite database"}
            .text(language)
            .arg(quoted(path));
    return {};
}

#endif

} // namespace

Result<SqliteOpening> prepareSqliteFile(const HistoryPlace& place, Language language) {
    SqliteOpening opening{place.path, place.readOnly, false};
#ifdef Q_OS_UNIX
    const QString path = place.path;
    if (const QString refused = refusalOf(path, language); !refused.isEmpty()) return fail(refused);
    const QString folder = QFileInfo(path).absolutePath();
    if (!exists(path)) {
        if (place.readOnly) return opening; // SQLite says it cannot be opened
        // Made here, empty and owner-only: SQLite takes an empty file for a new database.
        int fd = -1;
        if (makeFolders(folder))
            fd = ::open(nameOf(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return fail(BiText{"%1 не создать: %2", "%1 cannot be created: %2"}.text(language).arg(
                quoted(path), qt_error_string(errno)));
        if (fd >= 0) ::close(fd);
    } else if (!place.readOnly &&
               QFileInfo(path).absoluteFilePath() == QFileInfo(defaultHistoryPath()).absoluteFilePath()) {
        // This bench's own file, from before it was kept private.
        makePrivate(folder);
        for (const char* end : {"", "-wal", "-shm"})
            makePrivate(path + QLatin1String(end));
    }
    const QString wal = path + QLatin1String("-wal"), shm = path + QLatin1String("-shm");
    const bool folderWritable = writable(folder, W_OK | X_OK);
    // A write needs the file, and the journals beside it or a folder to make them in.
    const bool canWrite = writable(path) && (folderWritable || (writable(wal) && writable(shm)));
    if (!canWrite) opening.readOnly = true;
    // Without its journals, in a folder where SQLite cannot make them, a database can only be read
    // as unchanging: no bench is writing it (a writer keeps them there).
    if (opening.readOnly && !folderWritable && !exists(wal) && !exists(shm)) {
        opening.databaseName =
            QStringLiteral("file:") +
            QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
            QStringLiteral("?immutable=1");
        opening.uri = true;
    }
#else
    (void)language;
    if (!place.readOnly) QDir().mkpath(QFileInfo(place.path).absolutePath());
#endif
    return opening;
}
