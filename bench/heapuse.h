// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heap bytes in use, for memory figures that count what is held rather than what the process
// keeps mapped: pages freed but not given back, arenas and shared libraries do not count.
#include <cstddef>
#include <malloc.h>

inline size_t heapInUse() {
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd; // small blocks and those given their own mapping
}
