// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question before the settings dialog writes to the tracker: what will change, setting by
// setting as `settings diff` lists it, and the commands the tracker will carry out.
#include "settings/settingsdiff.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TWriteQuestion : public QDialog {
    Q_OBJECT
  public:
    TWriteQuestion(QWidget* owner, const std::vector<SettingDifference>& changes,
                   const QStringList& commands);

    QLabel* sLabel1;       // how many settings change, or that none does
    QLabel* sLabel2;       // the commands the tracker will carry out; hidden when none
    QPlainTextEdit* Memo;  // one line per change
    QPushButton* sButton1; // "Записать"
    QPushButton* sButton2; // "Отмена": the default, so a stray Enter writes nothing
};

// One line of the list: key, where the editor shows the setting, and the values before and
// after (a password or a PIN only "changes"; after a write whose read-back differs, `readBack`,
// only "differs").
QString changeLine(const SettingDifference& change, bool readBack = false);
