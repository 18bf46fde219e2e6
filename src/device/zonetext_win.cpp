// SPDX-License-Identifier: GPL-3.0-or-later
// The C runtime's zone name (what Qt's abbreviation is made of) is the long Windows name, or,
// under Wine without TZ, nothing readable: the offset says the same in every case.
#include "device/zonetext.h"

#include <cstdlib>

QString zoneText(const QDateTime& at) {
    const int offset = at.offsetFromUtc();
    if (offset == 0) return QStringLiteral("UTC");
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
