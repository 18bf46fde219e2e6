// SPDX-License-Identifier: GPL-3.0-or-later
// log: the event log as the main window assembles it, on standard output.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/eventlog.h"
#include "language/uilanguage.h"

namespace {

// Plain text with LF line ends, as it is assembled; other control characters escaped.
struct PrintingSink : LogSink {
    void addLine(const QString&) override {}
    void extendLastLine(const QString&) override {}
    void clearLines() override {}
    void appendText(const QString& text) override {
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        out() << escapeControls(plain, u"\n\t");
        out().flush();
    }
};

} // namespace

Exit runLog(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    const auto seconds = secondsOption(p, "seconds", -1);
    if (!seconds) return Exit::Usage;
    auto opened = openDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    PrintingSink sink;
    EventLog log(sink);
    const bool alive = device->run(*seconds, [&](const DeviceLink::News& news) {
        if (news.event == DeviceLink::TickEvent::TextReport)
            log.appendTextReport(news.report.data(), news.report.length);
        return !interrupted;
    });
    // A replay that has played its last report ends the log, and says why it ended.
    if (alive && device->replayEnded()) message(replayEndedLine(language));
    if (alive) return Exit::Ok;
    message(BiText{"Связь с трекером потеряна.", "The tracker was lost."}.text(language));
    return Exit::ExchangeFailed;
}
