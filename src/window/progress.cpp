// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/progress.h"

#include "window/gauge.h"

#include "window/placement.h"
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TReprogramm::TReprogramm(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TReprogramm"));
    setModal(false);
    setFixedSize(327 + 4, 76 + 4);
    setStyleSheet(QStringLiteral("TReprogramm { border: 2px solid #505050; background: #f0f0f0; }"));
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
    layout->addWidget(CGauge1);
    layout->addWidget(sStatusBar1);
    retranslateUi();
    centreOnOwner(this, owner);
}

void TReprogramm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

void TReprogramm::retranslateUi() {
    setWindowTitle(tr("Прошивка"));
}

void TReprogramm::setProgress(int percent) {
    CGauge1->setProgress(percent);
}

void TReprogramm::setStatus(const QString& text) {
    if (sStatusBar1->text() == text) return;
    sStatusBar1->setText(text);
}

int TReprogramm::progress() const {
    return CGauge1->progress();
}
QString TReprogramm::status() const {
    return sStatusBar1->text();
}

void WindowProgress::begin() {
    hold_ = std::make_unique<RunHold>(stop_);
    window_ = std::make_unique<TReprogramm>(owner_);
    window_->show();
    pump_.now();
}

void WindowProgress::step(int percent, const QString& status) {
    window_->setProgress(percent);
    window_->setStatus(status);
    pump_.maybe();
}

bool WindowProgress::stopRequested() const {
    return hold_ ? hold_->stopRequested() : stopAsked_;
}

void WindowProgress::end() {
    window_.reset();
    if (!hold_) return;
    pump_.now(); // input that came in after the last step is dropped too
    stopAsked_ = hold_->stopRequested();
    hold_.reset();
}
