// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The short name of the time zone a local time is in, for a line that says when something was
// made ("2027-01-03 23:07:00 MSK"). Windows has no short names: there it is the offset from
// UTC ("UTC+03:00", "UTC" when none).
#include <QDateTime>
#include <QString>

QString zoneText(const QDateTime& at);
