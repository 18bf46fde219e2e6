// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The person running the program as the system knows them.
#include <QString>
#include <cstdint>

// The login name (POSIX: the password database's entry of the effective user, else the number;
// Windows: GetUserNameW).
QString systemUserName();
// The numeric user and group (POSIX getuid, getgid); 0 on Windows, which has none.
uint32_t systemUserId();
uint32_t systemGroupId();
