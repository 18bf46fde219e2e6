// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/runhold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

int holds = 0;
bool stoppableRun = false;
bool stopAsked = false;

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

void refreshCommandWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->metaObject()->indexOfMethod("RefreshState()") >= 0)
            QMetaObject::invokeMethod(w, "RefreshState");
}

} // namespace

RunHold::RunHold(Stop stop) {
    ++holds;
    stoppableRun = stop == Stop::AtNextStep;
    stopAsked = false;
    qApp->installEventFilter(this);
    refreshCommandWindows();
}

RunHold::~RunHold() {
    qApp->removeEventFilter(this);
    --holds;
    if (holds == 0) stoppableRun = false;
    refreshCommandWindows();
}

bool RunHold::active() {
    return holds > 0;
}

bool RunHold::stoppable() {
    return holds > 0 && stoppableRun;
}

void RunHold::requestStop() {
    if (stoppable()) stopAsked = true;
}

bool RunHold::stopRequested() {
    return stopAsked;
}

// Mouse and keys come to the native window first and then to the widget; both must be let in.
bool RunHold::isOpen(QObject* watched) const {
    if (!openTo_) return false;
    if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == openTo_;
    return watched == openTo_->windowHandle();
}

bool RunHold::eventFilter(QObject* watched, QEvent* event) {
    if (isUserInput(event->type()) && !isOpen(watched)) return true;
    return QObject::eventFilter(watched, event);
}
