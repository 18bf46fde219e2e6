// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings editor shows, without widgets: the feature class, and the two mappings
// between the record and the controls' values (FillEditor and ReadEditor work through these),
// both walking the setting table.
#include "settings/settingsrecord.h"
#include "settings/settingtable.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace editor {
// A setting by its key, or by the object name of its control; null when there is none.
const Setting* setting(const QString& key);
const Setting* settingOfControl(const QString& controlName);
const GroupSpec& groupOf(const Setting& setting);
int pageOf(const Setting& setting);
// The longest text a text setting's field holds (its width less the zero byte); 12 for the
// sensor addresses, 17 for the own address with its colons; 0 for other settings.
int textLimit(const Setting& setting);
// The setting that owns the record's bytes at `offset`; null when none does.
const Setting* settingAt(int offset);
} // namespace editor

// The feature class: from the firmware version, and from 10.15 on from the record's motion start
// and stop.
FeatureClass featureClassOf(const SettingsRecord& record, uint16_t deviceVersion);
// The rows of the motion mode list's drop-down: one for each entry the class offers.
int motionListRows(FeatureClass featureClass);
// What a feature class shows (the table's shownFrom): a group, and a control of a shown group.
// classShows is both together (never-shown controls aside).
bool classShowsGroup(const GroupSpec& group, FeatureClass featureClass);
bool classShowsControl(const Setting& setting, FeatureClass featureClass);
bool classShows(const Setting& setting, FeatureClass featureClass);
// Whether the firmware version leaves the control enabled (the table's gate).
bool versionEnables(const Setting& setting, uint16_t deviceVersion);
// The motion mode entries a class adds after the five fixed ones, in the given language.
QStringList motionClassEntries(FeatureClass featureClass, bool english);
// The captions set by class: sLabel20, sLabel19, sLabel18, sLabel24, sLabel25.
QString classCaption(const char* labelName, FeatureClass featureClass, bool english);

// The controls' values by setting key: text for editors, a number for spins, lists (-1: no
// selection) and check boxes (0 or 1). The motion list also carries how many entries it holds.
struct EditorValues {
    QHash<QString, QString> texts;
    QHash<QString, int> numbers;
    int motionEntries = 5;
    // The settings whose control cannot show what the record holds, with the value it holds: a
    // number outside the control's range (the hours of a time of day; the stored byte of a daily
    // hour) shows as the nearest bound, a code without an entry as no selection. Nobody chose what
    // they show, so the record keeps its value unless the control is changed.
    QHash<QString, int> kept;

    QString text(const Setting& s) const { return texts.value(QLatin1String(s.key)); }
    int number(const Setting& s) const { return numbers.value(QLatin1String(s.key), -1); }
    bool isKept(const Setting& s) const { return kept.contains(QLatin1String(s.key)); }
};

// FillEditor's values from the record (spins clamped into range, unknown codes unselected, both
// noted in `kept`).
EditorValues editorValuesFromRecord(const SettingsRecord& record, FeatureClass featureClass);

// The settings a person changed (their keys): those whose value differs from `loaded` (the values
// the record was shown with), and those in `entered` (given a value, even the one already shown).
QSet<QString> editedSettings(const EditorValues& values, const EditorValues& loaded,
                             const QSet<QString>& entered = {});
// The settings a change of `key` writes back too, whatever they show: the schedule hour, whose
// meaning follows the schedule mode.
QStringList writtenAlong(const QString& key);
// Whether the write-back stores the schedule hour: it or the schedule mode was changed, or the
// time zone in daily mode (the hour shown is the local hour asked for), unless the record's hour
// could not be shown.
bool scheduleHourWritten(const Setting& hour, const EditorValues& values, const EditorValues& loaded,
                         const QSet<QString>& edited);
// Whether the schedule hour is shown as a local hour: its schedule mode selects daily.
bool dailyHour(const Setting& hour, const EditorValues& values);

// ReadEditor into the record the values were loaded from: the fields of the settings a person
// changed (editedSettings) are written, and the fields that follow them; every other byte stays
// as the record holds it, a value the editor could not show included. A derived field follows
// its source only when that was changed. An edited text equal to the one the record shows is
// left byte for byte as it is; other edited texts go through the text-store rule. The one-shot
// clear-memory command is written every time: set when the command list selects it, cleared
// otherwise.
void writeEditorValues(const EditorValues& values, const EditorValues& loaded, SettingsRecord& record,
                       const QSet<QString>& entered = {});
