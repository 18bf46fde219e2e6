// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/progress.h"

#include "window/gauge.h"

#include "window/placement.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

// Shows the progress of a run in a frameless window and carries the user's wish to stop back to
// that run. WindowProgress drives the window: begin opens it, step and blocksDone fill it, end
// takes it down. The cancel button, Escape and closing all meet in cancelClick, which only sets a
// flag; the run has to ask stopRequested and stop by itself.
TReprogramm::TReprogramm(QWidget* owner, bool cancellable, ProgressRun run)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint), cancellable_(cancellable), run_(run) {
    setObjectName(QStringLiteral("TReprogramm"));
    setModal(false);
    // Each 4 is the 2 pixel border on both sides. The 76 holds the gauge (36) and the status line
    // (40), which leaves 32 for the row with rate and button.
    setFixedSize(327 + 4, 76 + 32 + 4);
    // The palette's own colours, so the texts read on a dark desktop too.
    setStyleSheet(
        QStringLiteral("TReprogramm { border: 2px solid palette(dark); background: palette(window); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    CGauge1 = new Gauge(this);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setFixedHeight(36);
    sStatusBar1 = new QLabel(this);
    sStatusBar1->setObjectName(QStringLiteral("sStatusBar1"));
    sStatusBar1->setFixedHeight(40);
    sStatusBar1->setContentsMargins(6, 0, 6, 0);
    rateLabel = new QLabel(this);
    rateLabel->setObjectName(QStringLiteral("rateLabel"));
    rateLabel->setContentsMargins(6, 0, 6, 0);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setVisible(cancellable_);
    connect(cancelButton, &QPushButton::clicked, this, &TReprogramm::cancelClick);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 4, 4);
    bottom->addWidget(rateLabel, 1);
    bottom->addWidget(cancelButton);
    layout->addWidget(CGauge1);
    layout->addWidget(sStatusBar1);
    layout->addLayout(bottom);
    retranslateUi();
    // Works from the window's size, so the fixed size must be set before; without an owner it
    // moves nothing.
    centreOnOwner(this, owner);
}

void TReprogramm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

void TReprogramm::retranslateUi() {
    switch (run_) {
    case ProgressRun::Firmware:
        setWindowTitle(tr("Прошивка"));
        break;
    case ProgressRun::Archive:
        setWindowTitle(tr("Чтение архива"));
        break;
    case ProgressRun::Bundle:
        setWindowTitle(tr("Пакет для поддержки"));
        break;
    case ProgressRun::Report:
        setWindowTitle(tr("Сервисный отчёт"));
        break;
    }
    // A frameless window shows no title, but screen readers can still speak it as the name.
    setAccessibleName(windowTitle());
    CGauge1->setAccessibleName(tr("Выполнено"));
    cancelButton->setText(tr("Отмена"));
}

void TReprogramm::setProgress(int percent) {
    CGauge1->setProgress(percent);
}

void TReprogramm::setStatus(const QString& text) {
    if (sStatusBar1->text() == text) return;
    sStatusBar1->setText(text);
}

void TReprogramm::setRate(const QString& text) {
    if (rateLabel->text() == text) return;
    rateLabel->setText(text);
}

int TReprogramm::progress() const {
    return CGauge1->progress();
}
QString TReprogramm::status() const {
    return sStatusBar1->text();
}
QString TReprogramm::rate() const {
    return rateLabel->text();
}

void TReprogramm::cancelClick() {
    // Escape and closing arrive here even when the button is hidden, so a run that can't be
    // cancelled needs this test.
    if (!cancellable_) return;
    cancelled_ = true;
    cancelButton->setEnabled(false); // asked once; the run ends at its next block
}

void TReprogramm::reject() {
    cancelClick(); // the window stays until the run that owns it ends
}

void TReprogramm::closeEvent(QCloseEvent* e) {
    // Accepting the event would hide the window while its run goes on.
    e->ignore();
    cancelClick();
}

void TReprogramm::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QDialog::mousePressEvent(e);
    // The desktop moves it where it can; elsewhere it follows the mouse.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragFrom_ = e->position().toPoint();
}

void TReprogramm::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return QDialog::mouseMoveEvent(e);
    // Keeps the grabbed point under the cursor: grabbed at (20, 10) with the cursor now at (500,
    // 300), the corner goes to (480, 290).
    move(e->globalPosition().toPoint() - dragFrom_);
}

void WindowProgress::holdInput() {
    // Both wait and begin call this, in either order and repeatedly, and they share one hold until
    // end releases it.
    if (!hold_) hold_ = std::make_unique<RunHold>(stop_);
}

void WindowProgress::begin() {
    holdInput();
    // Cancelling is offered only when the run can stop at its next step.
    window_ = std::make_unique<TReprogramm>(owner_, stop_ == RunHold::Stop::AtNextStep, run_);
    hold_->openTo(window_.get());
    window_->show();
    rate_.start();
    pump_.now();
}

void WindowProgress::wait() {
    holdInput();
    pump_.maybe();
}

void WindowProgress::step(int percent, const QString& status) {
    // Needs begin first, as the window is used without a test; the same goes for blocksDone, while
    // wait also works before begin.
    window_->setProgress(percent);
    window_->setStatus(status);
    pump_.maybe();
}

void WindowProgress::blocksDone(int done, int total) {
    rate_.update(done, total);
    window_->setRate(rate_.text(language_));
}

bool WindowProgress::stopRequested() const {
    // cancelled_ remembers a cancel from a window that end has already destroyed; the last test
    // asks the one now open.
    return closeAsked() || cancelled_ || (window_ && window_->cancelled());
}

bool WindowProgress::closeAsked() const {
    // Once end has released the hold, stopAsked_ keeps its last answer.
    return hold_ ? hold_->stopRequested() : stopAsked_;
}

void WindowProgress::end() {
    // Must be read before the window goes. The earlier value is kept, so a later window that was
    // not cancelled doesn't erase it.
    cancelled_ = cancelled_ || (window_ && window_->cancelled());
    window_.reset();
    // With no hold, as on a second call, stopAsked_ keeps what it had.
    if (!hold_) return;
    pump_.now(); // input that came in after the last step is dropped too
    // Read after the last pump, so a stop that arrives during it still counts, and before the hold
    // is gone.
    stopAsked_ = hold_->stopRequested();
    hold_.reset();
}
