// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While a long run lasts, user input is dropped rather than held back and replayed after the
// run, so a click made meanwhile starts nothing later; only the run's own progress window takes
// it. Every window is sent stateChanged() when a run begins and ends, so that windows that keep
// commands show them disabled meanwhile. A run that may end early (the archive download, not
// the firmware upload) can be asked to stop, as closing the main window does (Cancel in the
// progress window asks the run itself).
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The holds of the runs under way belong to the application object, which every window shares.
class RunHold : public QObject {
  public:
    enum class Stop { Never, AtNextStep };
    explicit RunHold(Stop stop = Stop::Never);
    ~RunHold() override;
    // True while some long run holds user input.
    static bool active();
    // The active run may be ended at its next step.
    static bool stoppable();
    // Asks the active stoppable run to end.
    static void requestStop();
    // This run was asked to end.
    bool stopRequested() const { return stopAsked_; }
    // The type of the event sent to every window as a run begins and as it ends.
    static QEvent::Type stateChanged();
    // Input to this window (the run's own progress window) goes through: it can be moved and
    // its Cancel pressed.
    void openTo(QWidget* window) { openTo_ = window; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The innermost run under way, or null.
    static RunHold* current();
    bool isOpen(QObject* watched) const;

    const Stop stop_;
    bool stopAsked_ = false;
    QPointer<QWidget> openTo_;
};
