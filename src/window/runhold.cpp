// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/runhold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Drops user input across the application while a RunHold exists. The constructor installs the
// hold as a filter on the application object, so eventFilter() sees events before their targets do
// and swallows the types listed here unless isOpen() lets the target through. Both constructor and
// destructor then tell the top-level windows, which can ask active() or stoppable(). These find
// the hold among the application's children, so that parent link is what marks a run as under way.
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
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QEvent changed(RunHold::stateChanged());
        QCoreApplication::sendEvent(w, &changed);
    }
}

} // namespace

RunHold::RunHold(Stop stop) : QObject(QCoreApplication::instance()), stop_(stop) {
    qApp->installEventFilter(this);
    refreshCommandWindows();
}

RunHold::~RunHold() {
    qApp->removeEventFilter(this);
    setParent(nullptr); // no longer under way for the windows told next
    refreshCommandWindows();
}

RunHold* RunHold::current() {
    const QObjectList& children = QCoreApplication::instance()->children();
    // Children are kept in order of arrival, so searching from the back finds the newest hold
    // first.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (auto* hold = dynamic_cast<RunHold*>(*it)) return hold;
    return nullptr;
}

bool RunHold::active() {
    return current() != nullptr;
}

bool RunHold::stoppable() {
    const RunHold* run = current();
    return run && run->stop_ == Stop::AtNextStep;
}

void RunHold::requestStop() {
    // Without a run, or with one that never stops, the request is dropped and not remembered.
    if (stoppable()) current()->stopAsked_ = true;
}

QEvent::Type RunHold::stateChanged() {
    // Registered on the first call; later calls return the same number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Mouse and keys come to the native window first and then to the widget; both must be let in.
bool RunHold::isOpen(QObject* watched) const {
    // The QPointer also turns null when the window is destroyed, and then input is dropped
    // everywhere.
    if (!openTo_) return false;
    if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == openTo_;
    return watched == openTo_->windowHandle();
}

bool RunHold::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the delivery. Paint, timer and close events are not in the list and
    // pass, so a window can still be asked to close during a run.
    if (isUserInput(event->type()) && !isOpen(watched)) return true;
    return QObject::eventFilter(watched, event);
}
