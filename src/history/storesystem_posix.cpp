// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/storesystem.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

void* loadedLibpqFunction(const char* name) {
    static void* const lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
    return lib ? dlsym(lib, name) : nullptr;
}

void cutSocket(int socket) {
    ::shutdown(socket, SHUT_RDWR);
}

// Closing a descriptor of the file would drop the locks this process's own connections hold:
// hence only when it has none open.
bool journalLeftOver(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) return true;
    if (!QFileInfo::exists(path + QStringLiteral("-wal"))) return false;
    const int fd = ::open(QFile::encodeName(path + QStringLiteral("-shm")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return !held;
}
