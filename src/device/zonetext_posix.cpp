// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/zonetext.h"

QString zoneText(const QDateTime& at) {
    return at.timeZoneAbbreviation();
}
