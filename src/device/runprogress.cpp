// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/runprogress.h"

#include "language/uilanguage.h"

#include <cmath>

namespace {
// A rate taken over less than this jumps about too much to be worth showing.
constexpr qint64 SettledMs = 300;
} // namespace

void RunRate::update(int done, int total, qint64 ms) {
    // Too early a reading keeps the previous figures. The check also keeps rate_ above zero for
    // the division below.
    if (ms < SettledMs || done <= 0) return;
    rate_ = done * 1000.0 / double(ms);
    // Rounded up: 25 of 100 blocks in 2000 ms is 12.5 a second, so 6 seconds remain.
    secondsLeft_ = int(std::ceil(std::max(0, total - done) / rate_));
}

QString RunRate::text(Language language) const {
    if (rate_ <= 0) return {};
    const QString rate = QString::number(rate_, 'f', rate_ < 100 ? 1 : 0);
    const int h = secondsLeft_ / 3600, m = secondsLeft_ / 60 % 60, s = secondsLeft_ % 60;
    // Hours appear only when needed: 42 gives "0:42", 3725 gives "1:02:05".
    const QString left =
        (h ? QStringLiteral("%1:%2:").arg(h).arg(m, 2, 10, QLatin1Char('0')) : QStringLiteral("%1:").arg(m)) +
        QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    return BiText{"%1 блоков/с, осталось %2", "%1 blocks/s, %2 left"}.text(language).arg(rate, left);
}
