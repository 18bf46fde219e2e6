// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/windowplace.h"

#include "window/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

// Off until keepWindowPlaces() is called; restoring and saving both look at it first.
bool placesKept = false;

QString geometryKey(const QString& key) {
    return key + QStringLiteral("/geometry");
}
QString maximizedKey(const QString& key) {
    return key + QStringLiteral("/maximized");
}

} // namespace

void keepWindowPlaces(bool keep) {
    placesKept = keep;
}

bool windowPlacesKept() {
    return placesKept;
}

QRect placeOnScreens(const QRect& saved, QSize minimum, const QList<QRect>& areas, const QMargins& frame) {
    // A setting that was never saved reads as a null rectangle, which is not valid and ends here.
    if (!saved.isValid()) return {};
    for (const QRect& area : areas) {
        if (!area.contains(saved.center())) continue;
        const QSize room = area.size().shrunkBy(frame);
        QRect outer(saved.topLeft(), saved.size().boundedTo(room).expandedTo(minimum));
        // The frame is added for the moves and taken off at the end. With a frame of 10 on each
        // side and an area of 1000x800 at 0,0, a client of 900x700 at 500,300 becomes 920x720 at
        // 490,290, moves to 80,80 and returns as 90,90.
        outer = outer.marginsAdded(frame);
        // Inside the area, the title bar first where even the minimum is larger.
        outer.moveLeft(qMin(outer.left(), area.right() + 1 - outer.width()));
        outer.moveTop(qMin(outer.top(), area.bottom() + 1 - outer.height()));
        // Must follow the two moves above: a frame 920 wide in an area 800 wide was put at -120
        // and comes back to 0.
        outer.moveLeft(qMax(outer.left(), area.left()));
        outer.moveTop(qMax(outer.top(), area.top()));
        return outer.marginsRemoved(frame);
    }
    return {};
}

bool restoreWindowPlace(QWidget* window, const QString& key) {
    if (!placesKept) return false;
    const QSettings settings;
    const QRect saved = settings.value(geometryKey(key)).toRect();
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    // minimumSize() is zero unless set, so the layout's hint counts too.
    const QRect place = placeOnScreens(saved, window->minimumSize().expandedTo(window->minimumSizeHint()),
                                       areas, AssumedFrame);
    if (place.isEmpty()) return false;
    // Set before maximizing, so that the window has this place to return to.
    window->setGeometry(place);
    if (settings.value(maximizedKey(key)).toBool()) window->setWindowState(Qt::WindowMaximized);
    return true;
}

void saveWindowPlace(const QWidget* window, const QString& key) {
    if (!placesKept) return;
    QSettings settings;
    // A maximized window keeps the place it returns to.
    const bool maximized = window->isMaximized();
    settings.setValue(geometryKey(key), maximized ? window->normalGeometry() : window->geometry());
    settings.setValue(maximizedKey(key), maximized);
}
