// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command-line options of the simulated tracker, shared by trovik and trovik-cli.
#include "simtracker.h"

#include <QCommandLineParser>
#include <memory>

void addSimulatorOptions(QCommandLineParser& parser);
// The tracker the options describe, or null with `error` set when a file cannot be read.
std::unique_ptr<SimTracker> makeSimulatorFromOptions(const QCommandLineParser& parser, QString* error);
