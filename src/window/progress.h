// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window: a percentage gauge, one status line, the rate and the time left, and
// Cancel for a run that may end early; shown without being modal while the archive is read or
// firmware is written. It has no frame: it is moved by dragging it anywhere.
#include "device/runprogress.h"
#include "window/progresspump.h"
#include "window/runhold.h"

#include <QDialog>
#include <QPoint>
#include <memory>

class Gauge;
class QLabel;
class QPushButton;

// The run a progress window shows, which names it (its title and what a screen reader says).
enum class ProgressRun { Firmware, Archive, Bundle, Report };

class TReprogramm : public QDialog {
    Q_OBJECT
  public:
    // With `cancellable`, Cancel (and Escape) ask the run to end at its next step.
    explicit TReprogramm(QWidget* owner, bool cancellable = false, ProgressRun run = ProgressRun::Firmware);
    void retranslateUi(); // run whenever the translation changes

    void setProgress(int percent);
    void setStatus(const QString& text);
    void setRate(const QString& text);
    int progress() const;
    QString status() const;
    QString rate() const;
    bool cancelled() const { return cancelled_; }

    Gauge* CGauge1;            // the percentage done
    QLabel* sStatusBar1;       // what the run does now: the block being read or written
    QLabel* rateLabel;         // blocks per second and the time left
    QPushButton* cancelButton; // "Отмена": the download ends at its next block (hidden for an upload)

  public slots:
    void cancelClick();
    // Escape and the desktop's close ask what Cancel asks, or nothing when the run cannot stop.
    void reject() override;

  protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    bool cancellable_;
    ProgressRun run_;
    bool cancelled_ = false;
    QPoint dragFrom_; // where the window was grabbed, in its own coordinates
};

// A long run's progress in a progress window that lives from begin() to end(); the windows
// keep painting meanwhile, and user input is dropped everywhere but in the progress window.
class WindowProgress : public RunProgress {
  public:
    // The rate and the time left are told in `language`.
    WindowProgress(QWidget* owner, Language language, ProgressRun run,
                   RunHold::Stop stop = RunHold::Stop::Never)
        : owner_(owner), language_(language), run_(run), stop_(stop) {}
    ~WindowProgress() override { end(); }
    void begin() override;
    void step(int percent, const QString& status) override;
    void end() override;
    // Asked to end by Cancel or by the closing main window.
    bool stopRequested() const override;
    // Asked to end by the closing main window: nobody waits for what the run read.
    bool closeAsked() const;
    void wait() override;
    void blocksDone(int done, int total) override;

  private:
    void holdInput();

    QWidget* owner_;
    Language language_;
    ProgressRun run_;
    RunHold::Stop stop_;
    std::unique_ptr<RunHold> hold_;
    bool stopAsked_ = false; // the main window asked the run to end; kept after it has ended
    bool cancelled_ = false; // Cancel was pressed; kept after the run has ended
    std::unique_ptr<TReprogramm> window_;
    ProgressPump pump_;
    RunRate rate_;
};
