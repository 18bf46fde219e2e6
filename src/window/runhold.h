// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While a long run lasts, user input is dropped rather than held back and replayed after the
// run, so a click made meanwhile starts nothing later; only the run's own progress window takes
// it. Windows that keep commands (they have a RefreshState() slot) are told when a run begins
// and ends, to show the commands disabled. A run that may end early (the archive download, not
// the firmware upload) can be asked to stop, as Cancel and closing the main window do.
#include <QObject>
#include <QPointer>
#include <QWidget>

class RunHold : public QObject {
  public:
    enum class Stop { Never, AtNextStep };
    explicit RunHold(Stop stop = Stop::Never);
    ~RunHold() override;
    // True while some long run holds user input.
    static bool active();
    // The active run may be ended at its next step.
    static bool stoppable();
    // Asks the active stoppable run to end; it is asked until the next run begins.
    static void requestStop();
    static bool stopRequested();
    // Input to this window (the run's own progress window) goes through: it can be moved and
    // its Cancel pressed.
    void openTo(QWidget* window) { openTo_ = window; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool isOpen(QObject* watched) const;
    QPointer<QWidget> openTo_;
};
