// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of several attached trackers a command talks to: the list, --device, and the refusal to
// guess among several.
#include "cli/clidevice.h"
#include "cli/terminal.h"
#include "device/trackerlist.h"
#include "language/uilanguage.h"

#include <QCommandLineParser>

// What a command does to the tracker it reaches: one that changes it never takes a tracker of
// several without --device; one that only reads takes the only usable one.
enum class Reach { Reads, Changes };

// How long the list waits for each tracker's first status report.
constexpr double ListStatusSeconds = 2.0;

// One line of `list`: node, device ID, IMEI, firmware, state.
QString trackerListLine(const AttachedTracker& tracker, Language language);
// The tracker's state in a word or a few ("usable", "no access: ..."), and as a JSON key word.
QString trackerStateText(const AttachedTracker& tracker, Language language);
QString trackerStateKey(const AttachedTracker& tracker);

// Points the device's link at the tracker --device names (waiting for it like --wait), or at the
// only usable one of several; refuses (Usage, the list told) where it would have to guess. With
// one tracker attached or none yet, nothing is chosen: the link takes whichever comes.
CliResult<void> chooseTracker(const QCommandLineParser& p, CliDevice& device, Reach reach);
