// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --record and --replay, shared by trovik and trovik-cli.
#include "device/hidtransport.h"
#include "io/result.h"
#include "language/uilanguage.h"

#include <QCommandLineParser>
#include <functional>
#include <memory>

class TapTransport;

QList<QCommandLineOption> replayOptions();
void addReplayOptions(QCommandLineParser& parser);
// Fails, saying why, when the options cannot go together (--replay with --simulate).
Result<> checkReplayOptions(const QCommandLineParser& parser, Language language);
// With --replay, the tracker of that file (or why there is none); without it, null.
Result<std::unique_ptr<HidTransport>> replayFromOptions(const QCommandLineParser& parser, Language language);
// With --record, a sink on `tap` that writes every exchange to the file from now on (or why the
// file cannot be written); nothing without it. A write that fails later is told to `failed` once
// and ends the recording, never the program's work.
Result<> recordFromOptions(const QCommandLineParser& parser, TapTransport& tap, const QString& program,
                           Language language, std::function<void(const QString&)> failed);
