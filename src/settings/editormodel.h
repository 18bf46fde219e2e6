// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings editor shows, without widgets: the catalogue of its pages, groups and
// controls, the feature class, and the two mappings between the record and the controls'
// values (FillEditor and ReadEditor work through these).
#include "settings/settingsrecord.h"

#include <QHash>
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

    QString text(const char* name) const { return texts.value(QLatin1String(name)); }
    int number(const char* name) const { return numbers.value(QLatin1String(name), -1); }
};

// FillEditor's values from the record (spins clamped into range, unknown codes unselected).
EditorValues editorValuesFromRecord(const SettingsRecord& record, int featureClass);
// ReadEditor: writes every control back, in the order that decides the derived fields and
// the daily hour. A text equal to the one the record shows is left byte for byte as it is;
// only edited texts go through the text-store rule.
void writeEditorValues(const EditorValues& values, SettingsRecord& record);
