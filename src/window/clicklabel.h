// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value field or label that reports double-clicks. It also takes the keyboard focus, where
// Space or Enter does what a double-click does, and Ctrl+C copies its text; screen readers see
// it as a button named by accessibleName() whose value is the text.
#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(QWidget* parent = nullptr);
  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { emit doubleClicked(); }
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
