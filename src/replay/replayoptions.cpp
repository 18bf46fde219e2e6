// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/replayoptions.h"

#include "replay/recording.h"
#include "replay/replayfile.h"
#include "replay/taptransport.h"

// Defines --record and --replay and acts on them once the command line is parsed. addReplayOptions
// has to come before the parsing; afterwards checkReplayOptions refuses a bad pairing,
// replayFromOptions makes the replayed tracker and recordFromOptions hangs a recording file on the
// tap. Without their option, the last two succeed and change nothing.
QList<QCommandLineOption> replayOptions() {
    return {
        {"record",
         "Write every exchange with the tracker to this file as it happens (the control password blanked).",
         "file"},
        {"replay",
         "Attach a tracker that answers from a recording or a support bundle instead of a USB device.",
         "file"},
    };
}

void addReplayOptions(QCommandLineParser& parser) {
    parser.addOptions(replayOptions());
}

Result<> checkReplayOptions(const QCommandLineParser& p, Language language) {
    // "simulate" is not among replayOptions, so the program has to add it to the parser itself;
    // for an option it does not know, isSet warns and returns false.
    if (p.isSet(QStringLiteral("replay")) && p.isSet(QStringLiteral("simulate")))
        return fail(BiText{"--replay и --simulate вместе не задаются: трекер один.",
                           "--replay and --simulate cannot be used together: there is one tracker."}
                        .text(language));
    return {};
}

Result<std::unique_ptr<HidTransport>> replayFromOptions(const QCommandLineParser& p, Language language) {
    // This is a success that holds null, so a caller must test the pointer as well as the result.
    if (!p.isSet(QStringLiteral("replay"))) return std::unique_ptr<HidTransport>();
    auto replay = openReplay(p.value(QStringLiteral("replay")), language);
    if (!replay) return replay.failure();
    return std::unique_ptr<HidTransport>(std::move(*replay));
}

Result<> recordFromOptions(const QCommandLineParser& p, TapTransport& tap, const QString& program,
                           Language language, std::function<void(const QString&)> failed) {
    if (!p.isSet(QStringLiteral("record"))) return {};
    auto file = std::make_unique<RecordingFile>();
    if (Result<> opened = file->open(p.value(QStringLiteral("record")), program, language); !opened)
        return opened;
    file->setFailureHandler(std::move(failed));
    // The tap takes over ownership here. Only an opened file gets this far, so a failed open
    // leaves the tap as it was.
    tap.keepSink(std::move(file));
    return {};
}
