// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the C library's printf writes them (its rounding of exact ties, its negative
// zero), always with a point as the decimal separator whatever the locale.
#include <QString>

#if defined(__GNUC__)
#define TROVIK_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define TROVIK_PRINTF_FORMAT
#endif

QString cFormat(const char* format, ...) TROVIK_PRINTF_FORMAT;

// "%.*f" of printf, exactly (ties to even as printf rounds them, negative zero), fast enough for
// every cell of a full archive.
QString cFixed(double value, int decimals);
