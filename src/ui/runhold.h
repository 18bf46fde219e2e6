// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While a long run lasts, user input is dropped rather than held back and replayed after the
// run, so a click made meanwhile starts nothing later. Windows that keep commands (they have
// a RefreshState() slot) are told when a run begins and ends, to show the commands disabled.
#include <QObject>

class RunHold : public QObject {
  public:
    RunHold();
    ~RunHold() override;
    // True while some long run holds user input.
    static bool active();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
