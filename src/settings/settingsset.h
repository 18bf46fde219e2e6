// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changing settings by key without the dialog: the editor's values are filled from a record as
// the dialog fills them, named controls are changed as a person would change them (lists by
// entry or index, numbers within their editor's range), and the record is written back by the
// editor's rules exactly as a confirm of the dialog writes it.
#include "editormodel.h"

#include <QString>
#include <QStringList>
#include <optional>

class SettingsEdit {
  public:
    SettingsEdit(const SettingsRecord& record, uint16_t deviceVersion);

    // Changes the control of `key`. False, with `error` naming the key and the values it takes,
    // for an unknown key, a key the editor of this firmware does not let be changed, or a value
    // the control cannot take.
    bool set(const QString& key, const QString& value, QString* error);
    // "KEY=VALUE".
    bool assign(const QString& assignment, QString* error);
    // The value as `settings show` gives it, or nothing with `error` set.
    std::optional<QString> get(const QString& key, QString* error) const;

    // The record after the editor's write-back (the record given stays as it was).
    SettingsRecord confirmed() const;
    const EditorValues& values() const { return values_; }
    int featureClass() const { return featureClass_; }

  private:
    SettingsRecord record_;
    uint16_t version_;
    int featureClass_;
    EditorValues values_;
};

// The keys whose editor value differs between two records for that firmware version (never-shown
// controls aside), in the editor's order.
QStringList changedKeys(const SettingsRecord& before, const SettingsRecord& after, uint16_t deviceVersion);

// "10.16" from 1016.
QString versionText(uint16_t deviceVersion);
