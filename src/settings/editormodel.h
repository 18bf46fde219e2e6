// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings editor shows, without widgets: the catalogue of its pages, groups and
// controls, the feature class, and the two mappings between the record and the controls'
// values (FillEditor and ReadEditor work through these).
#include "settings/settingsrecord.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

enum class ControlKind { Text, Masked, Digits, Spin, List, Check };

struct ControlSpec {
    const char* name; // object name of the control in the dialog
    const char* key;  // stable dotted English key of the setting (server1.port)
    ControlKind kind;
    int page;                             // 0..6
    const char* group;                    // object name of the group
    const char* caption;                  // Russian source text; null when a rule sets it or there is none
    int minimum = 0, maximum = 0;         // spins
    const char* const* entries = nullptr; // lists: Russian source texts
    int entryCount = 0;
    bool sameRow = false;               // stands on the row of the control before it (minutes after hours)
    bool hidden = false;                // never shown
    const char* captionLabel = nullptr; // object name of the caption label set by the rules
    const char* belowLabel = nullptr;   // object name of a caption under the control
};

struct GroupSpec {
    const char* name;
    int page;
    const char* title; // Russian source text, null for a group without a caption
};

namespace editor {
extern const char* const PageTitles[7];
extern const std::vector<GroupSpec> Groups;
extern const std::vector<ControlSpec> Controls;
const ControlSpec* control(const QString& name);
const ControlSpec* controlByKey(const QString& key);
// The longest text a text control's field holds (its width less the zero byte); 12 for the
// sensor addresses; 0 for other controls.
int textLimit(const ControlSpec& control);
extern const char* const MotionFixedEntries[5];
} // namespace editor

// 0: 1.60 to before 10.15; 1: before 1.60; 2: 10.15 on with start and stop 0; 3: otherwise.
int FeatureClass(const SettingsRecord& record, uint16_t deviceVersion);
int motionListRows(int featureClass);
// The one rule of what a feature class shows. A group: the voltage and depassivation groups
// only in class 3, the temperature group from class 2. A control of a shown group: motion start
// and stop only in class 3. classShows is both together (never-shown controls aside).
bool classShowsGroup(const char* group, int featureClass);
bool classShowsControl(const ControlSpec& control, int featureClass);
bool classShows(const ControlSpec& control, int featureClass);
// Whether the firmware version leaves the control enabled (the editor's version rules).
bool versionEnables(const ControlSpec& control, uint16_t deviceVersion);
// The motion mode entries a class adds after the five fixed ones, in the given language.
QStringList motionClassEntries(int featureClass, bool english);
// The captions set by class: sLabel20, sLabel19, sLabel18, sLabel24, sLabel25.
QString classCaption(const char* labelName, int featureClass, bool english);

// The controls' values: text for editors, a number for spins, lists (-1: no selection) and
// check boxes (0 or 1). The motion list also carries how many entries it holds.
struct EditorValues {
    QHash<QString, QString> texts;
    QHash<QString, int> numbers;
    int motionEntries = 5;
    // The controls that cannot show what the record holds, with the value it holds: a number
    // outside the control's range (the hours of a time of day; the stored byte of a daily hour)
    // shows as the nearest bound, a code without an entry as no selection. Nobody chose what
    // they show, so the record keeps its value unless the control is changed.
    QHash<QString, int> kept;

    QString text(const char* name) const { return texts.value(QLatin1String(name)); }
    int number(const char* name) const { return numbers.value(QLatin1String(name), -1); }
};

// FillEditor's values from the record (spins clamped into range, unknown codes unselected, both
// noted in `kept`).
EditorValues editorValuesFromRecord(const SettingsRecord& record, int featureClass);

// The controls a person changed: those whose value differs from `loaded` (the values the record
// was shown with), and those in `entered` (given a value, even the one already shown).
QSet<QString> editedControls(const EditorValues& values, const EditorValues& loaded,
                             const QSet<QString>& entered = {});
// The controls a change of control `name` writes back too, whatever they show: the schedule hour,
// whose meaning follows the schedule mode.
QStringList writtenAlong(const QString& name);
// Whether the write-back stores `schedule_hour`: its control or the schedule mode was changed, or
// the time zone in daily mode (the hour shown is the local hour asked for), unless the record's
// hour could not be shown.
bool scheduleHourWritten(const EditorValues& values, const EditorValues& loaded, const QSet<QString>& edited);

// ReadEditor into the record the values were loaded from: the fields of the controls a person
// changed (editedControls) are written, in the order that decides the derived fields and the
// daily hour; every other byte stays as the record holds it, a value the editor could not show
// included. A derived field follows its source only when that was changed. An edited text equal
// to the one the record shows is left byte for byte as it is; other edited texts go through the
// text-store rule. The one-shot clear-memory command is written every time: set when the command
// list selects it, cleared otherwise.
void writeEditorValues(const EditorValues& values, const EditorValues& loaded, SettingsRecord& record,
                       const QSet<QString>& entered = {});
