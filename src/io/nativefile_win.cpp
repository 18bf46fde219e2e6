// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/nativefile_win.h"

#include <windows.h>

// Tells whether a handle is a disk file and gives the system's wording for an error code.
bool isDiskFile(void* handle) {
    return GetFileType(HANDLE(handle)) == FILE_TYPE_DISK;
}

QString windowsErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString result =
        length ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("error %1").arg(error);
    // FormatMessageW allocated this buffer; when it fails the pointer is still null, which
    // LocalFree accepts.
    LocalFree(text);
    return result;
}
