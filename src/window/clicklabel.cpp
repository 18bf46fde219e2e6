// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/clicklabel.h"

#include "window/accessible.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

// Makes a label usable from the keyboard: the focus policy lets it receive keys, which lead to the
// same signal as a double-click or to a copy, and paintEvent() shows where the focus is.
ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    installAccessibleControls();
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit doubleClicked();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(text());
        return;
    }
    // Other keys go to the base class, so that they can still reach the parent window.
    QLabel::keyPressEvent(e);
}

void ClickLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Drawn after the text and one pixel inside the contents, so the frame lies on top and is not
    // cut off.
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
