// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps windows painted and answering during a long run on the user-interface thread: about
// once a frame the pending events are handled, so the desktop never takes the program for hung
// and the progress window moves smoothly. Other user input arriving meanwhile is dropped by the
// run's RunHold, not kept for later.
#include <QCoreApplication>
#include <QElapsedTimer>

class ProgressPump {
  public:
    ProgressPump() { since_.start(); }
    void maybe() {
        if (since_.elapsed() >= 16) now();
    }
    void now() {
        QCoreApplication::processEvents();
        since_.restart();
    }

  private:
    QElapsedTimer since_;
};
