// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps windows painted during a long run on the user-interface thread: every few tens of
// milliseconds the pending events are handled, so the desktop never takes the program for
// hung. User input arriving meanwhile is dropped by the run's RunHold, not kept for later.
#include <QCoreApplication>
#include <QElapsedTimer>

class ProgressPump {
  public:
    ProgressPump() { since_.start(); }
    void maybe() {
        if (since_.elapsed() >= 30) now();
    }
    void now() {
        QCoreApplication::processEvents();
        since_.restart();
    }

  private:
    QElapsedTimer since_;
};
