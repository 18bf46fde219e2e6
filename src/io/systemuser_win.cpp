// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/systemuser.h"

#include <windows.h>

// Asks Windows for the login name, falling back to the USERNAME variable and then to "?"; the ids
// are constant zeros.
QString systemUserName() {
    wchar_t name[257]; // UNLEN + 1
    DWORD size = DWORD(std::size(name));
    // On success size counts the terminating null: 5 for "anna", so 4 characters are taken.
    if (GetUserNameW(name, &size) && size > 0) return QString::fromWCharArray(name, int(size) - 1);
    return qEnvironmentVariable("USERNAME", QStringLiteral("?"));
}

uint32_t systemUserId() {
    return 0;
}

uint32_t systemGroupId() {
    return 0;
}
