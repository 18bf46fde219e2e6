// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: libpq.dll as the driver loaded it (GetModuleHandle), Winsock's shutdown, and SQLite's
// lock on the index byte asked by trying to take it (LockFileEx; a lock of another handle
// stands in the way, whichever process holds it).
#include "history/storesystem.h"

#include <QFileInfo>
// Winsock before the rest of Windows.
#include <winsock2.h>

#include <windows.h>

void* loadedLibpqFunction(const char* name) {
    const HMODULE lib = GetModuleHandleW(L"libpq.dll");
    return lib ? reinterpret_cast<void*>(GetProcAddress(lib, name)) : nullptr;
}

void cutSocket(int socket) {
    ::shutdown(SOCKET(socket), SD_BOTH);
}

bool journalLeftOver(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) return true;
    if (!QFileInfo::exists(path + QStringLiteral("-wal"))) return false;
    const QString shm = path + QStringLiteral("-shm");
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(shm.utf16()), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    OVERLAPPED at{};
    at.Offset = 128;
    const bool free = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
    if (free) UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    return free;
}
