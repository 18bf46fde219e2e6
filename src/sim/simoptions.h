// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command-line options of the simulated tracker, shared by trovik and trovik-cli.
#include "io/result.h"
#include "sim/simbench.h"
#include "sim/simtracker.h"

#include <QCommandLineParser>
#include <memory>

// The window shows the plug-in a second after start; trovik-cli attaches at once (scripts would
// only wait). Either is the default of --sim-appear-after.
constexpr int WindowSimAppearSeconds = 1, CliSimAppearSeconds = 0;

QList<QCommandLineOption> simulatorOptions(int appearSeconds = WindowSimAppearSeconds);
void addSimulatorOptions(QCommandLineParser& parser, int appearSeconds = WindowSimAppearSeconds);
// Fails, saying why, when a value given to a simulator option is unusable (not a number, out of
// range).
Result<> checkSimulatorOptions(const QCommandLineParser& parser);
// The tracker the options describe, or why there is none: a value is unusable or a file cannot
// be read.
Result<std::unique_ptr<SimTracker>> makeSimulatorFromOptions(const QCommandLineParser& parser,
                                                             int appearSeconds = WindowSimAppearSeconds);

// What --simulate attaches: the one tracker, or with --sim-trackers a bench of them; and the
// watcher that announces their plugging.
struct SimulatedDoor {
    std::unique_ptr<HidTransport> transport;
    SimHotplugWatcher* watcher = nullptr;
};
Result<SimulatedDoor> makeSimulatedDoor(const QCommandLineParser& parser,
                                        int appearSeconds = WindowSimAppearSeconds);

// File names reach Qt decoded the way the file system's names are (QFile::decodeName). A name
// holding bytes that do not survive that decoding would open or create a file of another
// name, so callers refuse it: the first such argument (as decoded), or a null string.
QString undecodableArgument(int argc, const char* const* argv);
