// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value field or label that reports double-clicks.
#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { emit doubleClicked(); }
};
