// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter bar above the archive table: time range, session numbers, delivered or not,
// and a word of the cause or failure columns.
#include "archive/archivedownload.h"
#include "archive/archivefilter.h"
#include "language/uilanguage.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class ArchiveFilterBar : public QWidget {
    Q_OBJECT
  public:
    // Times are written in `language`, as the table writes them.
    explicit ArchiveFilterBar(Language language, QWidget* parent = nullptr);
    void retranslateUi();
    // Offers the span of the records shown (device times) in the time fields, each time the
    // record set changes; a range the person typed or picked stays until Reset.
    void setTimeSpan(uint32_t first, uint32_t last);
    void setTimeSpan(const ArchiveTable& table); // its records' span; none without records
    bool timeRangeSetByHand() const { return timeSetByHand_; }
    ArchiveFilter filter() const;

    QCheckBox* timeCheck;
    QDateTimeEdit* fromEdit;
    QLabel* toLabel;
    QDateTimeEdit* toEdit;
    QLabel* sessionLabel;
    QLineEdit* sessionEdit;
    QComboBox* deliveryCombo;
    QLabel* wordLabel;
    QLineEdit* wordEdit;
    QPushButton* resetButton;

  signals:
    void changed();
    // Enter in any field: apply now.
    void applyRequested();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void reset();
    void showTimeSpan();
    uint32_t spanFirst_ = 0, spanLast_ = 0;
    bool spanKnown_ = false;
    bool timeSetByHand_ = false;
};
