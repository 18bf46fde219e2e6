// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/systemuser.h"

#include <pwd.h>
#include <unistd.h>

// The name follows the effective user but the numbers are the real ids, so under setuid they can
// differ.
QString systemUserName() {
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
}

uint32_t systemUserId() {
    return uint32_t(getuid());
}

uint32_t systemGroupId() {
    return uint32_t(getgid());
}
