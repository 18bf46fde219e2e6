// SPDX-License-Identifier: GPL-3.0-or-later
// bundle: the tracker's whole state in one file for support, and what it holds.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/standardstreams.h"
#include "cli/terminal.h"
#include "device/linkproblemtext.h"
#include "replay/bundlegather.h"

#include "trovik_version.h"

Exit runBundle(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(p);
    const auto seconds = secondsOption(p, "seconds", 10);
    if (!seconds) return Exit::Usage;
    auto door = makeTransport(p);
    if (!door) return exitFor(door);
    // The bundle is what passed this door, as a recording would show it.
    auto owned = std::make_unique<TapTransport>(std::move(*door));
    TapTransport& tap = *owned;
    CliDevice device(std::move(owned));
    if (!device.waitConnected(secondsOption(p, "wait", 5.0).value_or(5.0))) {
        if (!interrupted) message(linkProblemLine(device.link().problem(), language));
        return Exit::NoDevice;
    }
    BarProgress progress(language);
    BundleRequest request;
    request.seconds = *seconds;
    request.runCycle = [&device](double s) {
        return device.run(s, [](const DeviceLink::News&) { return !interrupted; });
    };
    request.progress = &progress;
    request.language = language;
    request.program = QStringLiteral("trovik-cli " TROVIK_VERSION);
    const Result<Bundle> bundle = gatherBundle(device.link(), tap, request);
    if (interrupted) return stoppedBySignal();
    if (!bundle) {
        message(bundle.reason());
        return Exit::ExchangeFailed;
    }
    const QString path = p.value(QStringLiteral("output"));
    // Handed to support, not to whoever shares the machine.
    if (!writeFile(path, encodeBundle(*bundle), language, FileAccess::OwnerOnly)) return Exit::FileError;
    // The bundle itself may be standard output: then what it holds is told on standard error.
    if (namesStandardOutput(path)) {
        for (const QString& line : bundleSummary(*bundle, language))
            message(line);
        return Exit::Ok;
    }
    for (const QString& line : bundleSummary(*bundle, language))
        out() << line << '\n';
    out() << BiText{"Сохранено в %1", "Saved to %1"}.text(language).arg(path) << '\n';
    return Exit::Ok;
}
