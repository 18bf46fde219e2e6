// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a long run (archive download, firmware upload) shows its progress: a window, a
// terminal bar, or nothing.
#include "language/uilanguage.h"

#include <QElapsedTimer>
#include <QString>

class RunProgress {
  public:
    virtual ~RunProgress() = default;
    virtual void begin() = 0;                                  // the progress display appears
    virtual void step(int percent, const QString& status) = 0; // gauge and status line
    virtual void end() = 0;                                    // it goes away
    // A run that can end early looks here before each step's exchange.
    virtual bool stopRequested() const { return false; }
    // Between exchanges made before the display appears: a window keeps painting.
    virtual void wait() {}
    // After each block exchanged: how many of how many, for the rate and the time left.
    virtual void blocksDone(int done, int total) {
        (void)done;
        (void)total;
    }
};

// Blocks per second and the time left, averaged from the first block of a run.
class RunRate {
  public:
    void start() { clock_.start(); }
    void update(int done, int total) { update(done, total, clock_.isValid() ? clock_.elapsed() : 0); }
    void update(int done, int total, qint64 elapsedMs);
    // "12.5 blocks/s, 0:42 left" in `language`; empty until a rate is known.
    QString text(Language language) const;
    double blocksPerSecond() const { return rate_; }
    int secondsLeft() const { return secondsLeft_; }

  private:
    QElapsedTimer clock_;
    double rate_ = 0;
    int secondsLeft_ = 0;
};
