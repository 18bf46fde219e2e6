// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/parentconsole.h"

#include <cstdio>
#include <windows.h>

namespace {

bool unset(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE;
}

} // namespace

void reachParentConsole() {
    // Streams given by the starting program (a pipe, a file) stay as they are.
    const bool out = unset(STD_OUTPUT_HANDLE), err = unset(STD_ERROR_HANDLE);
    if (!out && !err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (out) std::freopen("CONOUT$", "w", stdout);
    if (err) std::freopen("CONOUT$", "w", stderr);
}
