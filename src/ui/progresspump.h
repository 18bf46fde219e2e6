// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps windows painted during a long run on the user-interface thread: every few tens of
// milliseconds the pending paint and window-system events are handled, user input is not,
// so the desktop never takes the program for hung and nothing else can start meanwhile.
#include <QCoreApplication>
#include <QElapsedTimer>

class ProgressPump {
  public:
    ProgressPump() { since_.start(); }
    void maybe() {
        if (since_.elapsed() >= 30) now();
    }
    void now() {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        since_.restart();
    }

  private:
    QElapsedTimer since_;
};
