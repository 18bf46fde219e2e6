// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window: a percentage gauge and one status line, shown without being modal
// while the archive is read or firmware is written.
#include "device/runprogress.h"
#include "window/progresspump.h"
#include "window/runhold.h"

#include <QDialog>
#include <memory>

class Gauge;
class QLabel;

class TReprogramm : public QDialog {
    Q_OBJECT
  public:
    explicit TReprogramm(QWidget* owner);
    void retranslateUi(); // run whenever the translation changes

    void setProgress(int percent);
    void setStatus(const QString& text);
    int progress() const;
    QString status() const;

    Gauge* CGauge1;      // the percentage done
    QLabel* sStatusBar1; // what the run does now: the block being read or written

  protected:
    void changeEvent(QEvent* e) override;
};

// A long run's progress in a progress window that lives from begin() to end(); the windows
// keep painting meanwhile and user input is dropped.
class WindowProgress : public RunProgress {
  public:
    explicit WindowProgress(QWidget* owner, RunHold::Stop stop = RunHold::Stop::Never)
        : owner_(owner), stop_(stop) {}
    ~WindowProgress() override { end(); }
    void begin() override;
    void step(int percent, const QString& status) override;
    void end() override;
    bool stopRequested() const override;

  private:
    QWidget* owner_;
    RunHold::Stop stop_;
    std::unique_ptr<RunHold> hold_;
    bool stopAsked_ = false; // the run was asked to end; kept after it has ended
    std::unique_ptr<TReprogramm> window_;
    ProgressPump pump_;
};
