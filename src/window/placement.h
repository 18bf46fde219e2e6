// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where windows open: dialogs centred on their owner, the main window centred on the screen,
// always kept inside the screen's available area.
#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

// Room assumed for the window manager's title bar and borders before a window is first shown
// (the real frame is known only afterwards).
inline const QMargins AssumedFrame(4, 32, 4, 4);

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

// The client rectangle of a window that wants `wanted` and needs at least `minimum`, with
// `frame` around it, on a screen whose free area is `available`: the wanted size where it
// fits, smaller down to the minimum where it does not, centred on the free area (and kept to
// its top-left corner when even the minimum is larger).
inline QRect fitOnScreen(QSize wanted, QSize minimum, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(available.center());
    outer.moveLeft(qMax(outer.left(), available.left()));
    outer.moveTop(qMax(outer.top(), available.top()));
    return outer.marginsRemoved(frame);
}

// Moves `box` below the progress window that is up (above it when there is no room below), so
// the run's gauge stays in sight.
inline void keepClearOfProgress(QWidget* box) {
    const QWidget* progress = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("TReprogramm")) progress = w;
    if (!progress || !box->screen()) return;
    const QRect area = box->screen()->availableGeometry();
    const QRect gauge = progress->frameGeometry();
    const QSize size = box->frameGeometry().size();
    int top = gauge.bottom() + 12;
    if (top + size.height() > area.bottom()) top = qMax(area.top(), gauge.top() - 12 - size.height());
    const int left = qBound(area.left(), gauge.center().x() - size.width() / 2,
                            qMax(area.left(), area.right() - size.width() + 1));
    box->move(left, top);
}
