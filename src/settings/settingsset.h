// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changing settings by key without the dialog: the editor's values are filled from a record as
// the dialog fills them, named controls are changed as a person would change them (lists by
// entry or index, numbers within their editor's range), and the record is written back by the
// editor's rules exactly as a confirm of the dialog writes it: the keys set (even to the value
// shown) and what follows from them are written, every other byte stays as it was.
#include "io/result.h"
#include "language/uilanguage.h"
#include "settings/editormodel.h"

#include <QString>
#include <QStringList>

class SettingsEdit {
  public:
    // Refusals and values are told in `language`.
    SettingsEdit(const SettingsRecord& record, uint16_t deviceVersion, Language language);

    // Changes the control of `key`. A failure naming the key and the values it takes, for an
    // unknown key, a key the editor of this firmware does not let be changed, or a value the
    // control cannot take.
    Result<> set(const QString& key, const QString& value);
    // "KEY=VALUE".
    Result<> assign(const QString& assignment);
    // Why the values set so far cannot be written as they stand, with every value in place: a key
    // the dialog would not let be changed for these values, and the rules across fields.
    QStringList problems() const;
    // Every "KEY=VALUE", then problems(); true when all were taken and nothing stands in the way.
    bool assignAll(const QStringList& assignments, QStringList* errors);
    // The value as `settings show` gives it, or why there is none.
    Result<QString> get(const QString& key) const;

    // The record after the editor's write-back of the keys set (the record given stays as it was).
    SettingsRecord confirmed() const;
    const EditorValues& values() const { return values_; }
    FeatureClass featureClass() const { return featureClass_; }

  private:
    QSet<QString> entered() const;

    SettingsRecord record_;
    bool english_;
    uint16_t version_;
    FeatureClass featureClass_;
    EditorValues loaded_; // as the record was shown
    EditorValues values_;
    QStringList assigned_; // keys, in the order set
};

// The keys that own the bytes which differ between two records, in record order; bytes that no
// key owns are named by their field.
QStringList changedKeys(const SettingsRecord& before, const SettingsRecord& after, uint16_t deviceVersion);

// "10.16" from 1016.
QString versionText(uint16_t deviceVersion);
