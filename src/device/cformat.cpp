// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/cformat.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include <clocale>
#if !defined(_WIN32)
#include <locale.h>
#else
#include <string>
#endif

namespace {

#if !defined(_WIN32)
// The application sets the person's locale for the whole process; numbers are written in the
// "C" locale of this thread only while they are formatted.
struct CNumericLocale {
    CNumericLocale() : previous(uselocale(cLocale())) {}
    ~CNumericLocale() { uselocale(previous); }
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t previous;
};
#else
// Windows' C runtime has no uselocale: this thread gets a locale of its own while the numbers are
// formatted, set to "C" and then back to what it was.
struct CNumericLocale {
    CNumericLocale() : perThread(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
        if (const char* now = std::setlocale(LC_NUMERIC, nullptr)) previous = now;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() {
        std::setlocale(LC_NUMERIC, previous.c_str());
        if (perThread != _ENABLE_PER_THREAD_LOCALE) _configthreadlocale(perThread);
    }
    int perThread;
    std::string previous = "C";
};
#endif

} // namespace

QString cFormat(const char* format, ...) {
    const CNumericLocale numeric;
    char small[64];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    QString text;
    if (n < 0) {
        text = QString();
    } else if (n < int(sizeof small)) {
        text = QString::fromLatin1(small, n);
    } else {
        QByteArray large(n + 1, '\0');
        std::vsnprintf(large.data(), size_t(large.size()), format, again);
        text = QString::fromLatin1(large.constData(), n);
    }
    va_end(again);
    return text;
}

// std::to_chars with a precision writes what printf's "%.*f" writes in the "C" locale, in a fraction
// of its time (a full archive has some 350,000 of these); an infinity or NaN goes to printf for
// its spelling.
QString cFixed(double value, int decimals) {
    if (std::isfinite(value)) {
        char text[400]; // the largest double with its decimals fits
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        if (error == std::errc()) return QString::fromLatin1(text, end - text);
    }
    return cFormat("%.*f", decimals, value);
}
