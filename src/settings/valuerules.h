// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each setting may hold, and when the editor lets it be changed: one set of rules for the
// settings dialog, `settings set`, `settings keys` and the provisioning line, so that a value is
// either stored exactly as asked or refused with a reason.
#include "settings/editormodel.h"

#include <QString>
#include <QStringList>

struct NumberRange {
    int minimum = 0, maximum = 0;
};

// The range of a spin control for the values at hand. Most are fixed by the editor's table; the
// schedule hour is an hour of the day (0..23) in daily mode and from 10.15 on, and the whole byte
// in the older hourly mode, whose unit the firmware decides.
NumberRange spinRange(const Setting& setting, const EditorValues& values, FeatureClass featureClass);
// The widest range spinRange may give the control, whatever the other values.
NumberRange widestSpinRange(const Setting& setting);
// What spinRange allows, for people ("0..23", "0..23 (hourly mode before 10.15: 0..255)").
QString spinRangeText(const Setting& setting, FeatureClass featureClass, bool english);

// Whether the dialog lets the control be changed, for the values at hand: a list the table names
// decides once the dialog is shown (the motion mode the motion, interval and tracking editors,
// start and stop included; a balance frequency its USSD request, only for an entry other than
// "not used"; no selection counts as not used); the firmware version's gate decides the rest.
bool controlEnabled(const Setting& setting, const EditorValues& values, FeatureClass featureClass,
                    uint16_t deviceVersion);
// The controls the motion mode enables and disables.
bool decidedByMotionMode(const Setting& setting);
// Whether controlEnabled depends on other values, and on which, for people: the list's key and
// the codes that enable it ("1..4", "2|4").
QString enabledCondition(const Setting& setting, bool english);

// Why a text cannot be stored as typed: control characters or NUL, characters outside
// Windows-1251, too long, or not of its kind (a host with blanks, a phone number that is not
// digits with an optional leading +, a port outside 0..65535, a PIN the record cannot hold, an
// address that is not twelve hexadecimal digits or begins with 00). Empty when it can.
QString textProblem(const Setting& setting, const QString& text, bool english);

// Every reason the values cannot be written, "key: reason" each, for what a person changed
// (editedSettings of `loaded`, the values the record was shown with, and `entered`): their texts,
// spins within their range (the schedule hour also when the write-back stores it for a changed
// mode or zone), then the rules across fields where one of their controls was changed (the
// temperature range's upper bound not below its lower bound; a port of 1..65535 for a server with
// a host). Values nobody changed are not judged: the record keeps them as they are.
QStringList valueProblems(const EditorValues& values, const EditorValues& loaded, FeatureClass featureClass,
                          bool english, const QSet<QString>& entered = {});

// Why a control shows another value than the record holds, for people ("value 0 is outside
// 1..255, kept"); empty when it shows what the record holds.
QString keptValueNote(const Setting& setting, const EditorValues& values, FeatureClass featureClass,
                      bool english);
