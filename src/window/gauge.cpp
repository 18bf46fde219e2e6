// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/gauge.h"

#include "window/accessible.h"

#include <QAccessible>
#include <QPainter>

// Paints a percentage as a filled bar. Changes go through setProgress(), which clamps the value,
// ignores a repeat, asks for a repaint and tells screen readers; paintEvent() later draws from the
// stored number.
Gauge::Gauge(QWidget* parent) : QWidget(parent) {
    installAccessibleControls();
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(21);
    setFont(f);
}

void Gauge::setProgress(int percent) {
    percent = qBound(0, percent, 100);
    if (percent == progress_) return;
    progress_ = percent;
    update();
    QAccessibleValueChangeEvent changed(this, progress_);
    QAccessible::updateAccessibility(&changed);
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The empty part and its text in the palette's field colours (white and black on a light
    // desktop), the bar blue with white text on any.
    p.fillRect(rect(), palette().color(QPalette::Base));
    const int filled = width() * progress_ / 100;
    p.fillRect(QRect(0, 0, filled, height()), QColor(0, 0, 255));
    // The text is drawn twice, clipped, so it reads on both the bar and the background.
    p.setClipRect(QRect(filled, 0, width() - filled, height()));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, text());
    p.setClipRect(QRect(0, 0, filled, height()));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
}
