// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/trackview.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

TrackView::TrackView(Language language, QWidget* parent) : QWidget(parent), picture_(language) {
    setObjectName(QStringLiteral("trackView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xfb, 0xfb, 0xf8));
    setPalette(p);
    setMinimumSize(200, 150);
}

void TrackView::setRows(const ArchiveTable& table, const std::vector<int>& rows) {
    picture_.setRows(table, rows);
    drawn_ = QPixmap();
    update();
}

void TrackView::setSelectedRow(int row) {
    selectedRow_ = row;
    update();
}

void TrackView::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position());
    if (row >= 0) emit rowClicked(row);
}

void TrackView::resizeEvent(QResizeEvent* event) {
    drawn_ = QPixmap();
    QWidget::resizeEvent(event);
}

// A new font, palette or language changes the picture's texts and colours.
void TrackView::changeEvent(QEvent* event) {
    drawn_ = QPixmap();
    QWidget::changeEvent(event);
}

void TrackView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (points().empty()) {
        picture_.paint(p, size(), font());
        return;
    }
    // Only a raster screen keeps the picture; a PDF or a recorded picture gets the lines.
    if (p.paintEngine()->type() == QPaintEngine::Raster) {
        const qreal ratio = devicePixelRatioF();
        if (drawn_.isNull() || drawn_.devicePixelRatio() != ratio) {
            drawn_ = QPixmap(size() * ratio);
            drawn_.setDevicePixelRatio(ratio);
            drawn_.fill(palette().color(QPalette::Window));
            QPainter picture(&drawn_);
            picture.setRenderHint(QPainter::Antialiasing);
            picture_.paint(picture, size(), font());
        }
        p.drawPixmap(0, 0, drawn_);
    } else {
        picture_.paint(p, size(), font());
    }
    picture_.paintSelection(p, size(), selectedRow_);
}
