// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows open centred on their owner, kept inside the owner's screen.
#include <QScreen>
#include <QWidget>

inline void centreOnOwner(QWidget* window, QWidget* owner) {
    if (!owner) return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(owner->geometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(
            qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height() + 1)));
    }
    window->move(frame.topLeft());
}
