// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window: a percentage gauge and one status line, shown without being modal
// while the archive is read or firmware is written.
#include "device/runprogress.h"
#include "progresspump.h"

#include <QDialog>

class Gauge;
class QLabel;

class TReprogramm : public QDialog {
    Q_OBJECT
  public:
    explicit TReprogramm(QWidget* owner);
    Q_INVOKABLE void retranslateUi();

    void setProgress(int percent);
    void setStatus(const QString& text);
    int progress() const;
    QString status() const;

    Gauge* CGauge1;
    QLabel* sStatusBar1;
};

// Held while a download or an upload shows it.
extern TReprogramm* ReadFlash;
extern TReprogramm* Reprogramm;

// A long run's progress in a progress window held in `holder` (ReadFlash or Reprogramm) while
// it is shown; the windows keep painting meanwhile.
class WindowProgress : public RunProgress {
  public:
    WindowProgress(QWidget* owner, TReprogramm*& holder) : owner_(owner), holder_(holder) {}
    ~WindowProgress() override { end(); }
    void begin() override;
    void step(int percent, const QString& status) override;
    void end() override;

  private:
    QWidget* owner_;
    TReprogramm*& holder_;
    ProgressPump pump_;
};
