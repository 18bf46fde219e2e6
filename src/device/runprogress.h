// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a long run (archive download, firmware upload) shows its progress: a window, a
// terminal bar, or nothing.
#include <QString>

class RunProgress {
  public:
    virtual ~RunProgress() = default;
    virtual void begin() = 0;                                  // the progress display appears
    virtual void step(int percent, const QString& status) = 0; // gauge and status line
    virtual void end() = 0;                                    // it goes away
    // A run that can end early looks here before each step's exchange.
    virtual bool stopRequested() const { return false; }
};
