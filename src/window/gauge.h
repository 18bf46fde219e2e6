// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A horizontal bar gauge with the percentage drawn as text.
#include <QWidget>

class Gauge : public QWidget {
    Q_OBJECT
  public:
    explicit Gauge(QWidget* parent = nullptr);
    int progress() const { return progress_; }
    void setProgress(int percent); // clamped to 0..100
    QString text() const { return QString::number(progress_) + QLatin1Char('%'); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int progress_ = 0;
};
