// SPDX-License-Identifier: GPL-3.0-or-later
// provision: a line of trackers configured from one template and a units file, with a report.
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/standardstreams.h"
#include "cli/terminal.h"
#include "device/reports.h"
#include "history/historyrecord.h"
#include "language/uilanguage.h"
#include "settings/provisioning.h"
#include "settings/provisionreport.h"
#include "settings/settingsfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace {

class CliLine : public ProvisionIo {
  public:
    CliLine(const QCommandLineParser& p, QString reportPath)
        : parser_(p), reportPath_(std::move(reportPath)) {}

    void say(const QString& text) override { message(escapeControls(text)); }
    // Asked once and kept while it is accepted; after a wrong one the next unit asks again.
    std::optional<QString> password() override {
        if (!password_) password_ = CliSettingsPrompts(parser_).askPassword();
        return password_;
    }
    void passwordNotAccepted() override { password_.reset(); }
    Result<> record(const UnitOutcome& outcome) override {
        Result<> reported;
        if (reportPath_.isEmpty()) {
            if (!headerShown_) out() << provisionReportHeader();
            headerShown_ = true;
            out() << provisionReportLine(outcome);
            out().flush();
        } else {
            reported = appendProvisionReport(reportPath_, outcome, cliLanguage(parser_));
        }
        keepInHistory(outcome);
        return reported;
    }
    // A reader of the report on standard output that has gone stops the line as Ctrl-C does.
    bool keepGoing() override { return !interrupted && !outputReaderGone(); }
    // The unit's outcome and the record written in the workshop history too (its report line is
    // what counts).
    void keepInHistory(const UnitOutcome& outcome) {
        const HistoryTracker tracker{outcome.imei.toLongLong(), outcome.deviceId.toLongLong(),
                                     outcome.firmware.section('.', 0, 0).toInt() * 100 +
                                         outcome.firmware.section('.', 1, 1).toInt()};
        if (tracker.imei == 0) return; // a unit that never told who it is
        history_.keep(tracker, [&](HistoryStore& store, const HistoryTracker& unit) {
            return recordProvision(store, unit, outcome.ok, outcome.changedKeys, outcome.message,
                                   outcome.written);
        });
    }
    void pause() override { QThread::msleep(10); }

  private:
    const QCommandLineParser& parser_;
    QString reportPath_;
    bool headerShown_ = false;
    std::optional<QString> password_;
    CliHistory history_{parser_};
};

// The lanes of a line that serves every attached tracker at once. Each lane is a thread with a
// door and a link of its own, on one node; what it says goes to standard error at once, and its
// units' outcomes come to the line's own thread, which writes the report and the history (a Qt SQL
// connection serves only the thread that opened it) one whole line per unit, in finishing order.
class Lanes {
  public:
    Lanes(CliLine& line, int count) : line_(line), count_(count) {}

    class Io : public ProvisionIo {
      public:
        Io(Lanes& lanes, QString node) : lanes_(lanes), node_(std::move(node)) {}
        void say(const QString& text) override {
            const std::lock_guard lock(lanes_.lock_);
            lanes_.line_.say(node_ + ": " + text);
        }
        std::optional<QString> password() override {
            const std::lock_guard lock(lanes_.lock_);
            return lanes_.line_.password();
        }
        void passwordNotAccepted() override {
            const std::lock_guard lock(lanes_.lock_);
            lanes_.line_.passwordNotAccepted();
        }
        Result<> record(const UnitOutcome& outcome) override { return lanes_.handOver(outcome); }
        bool keepGoing() override { return lanes_.keepGoing(); }
        void pause() override { QThread::msleep(10); }

      private:
        Lanes& lanes_;
        QString node_;
    };

    // Runs the line until Ctrl-C, --count units, or a report that cannot be written; a lane for
    // every node of ours the door lists, as it appears.
    ProvisionSummary run(HidTransport& door, const ProvisionPlan& plan) {
        std::vector<std::thread> threads;
        std::set<std::string> served;
        QElapsedTimer lastLook;
        ProvisionSummary summary;
        for (;;) {
            const bool going = keepGoing() && line_.keepGoing();
            if (!going) stop_ = true;
            if (going && (!lastLook.isValid() || lastLook.elapsed() >= 200)) {
                lastLook.start();
                for (const HidDeviceInfo& info : door.enumerate(reports::VendorId, reports::ProductId)) {
                    if (info.vendorId != reports::VendorId || info.productId != reports::ProductId) continue;
                    if (!served.insert(info.path).second) continue;
                    const std::lock_guard lock(lock_);
                    ++running_;
                    threads.emplace_back([this, &door, &plan, node = info.path] { lane(door, plan, node); });
                }
            }
            std::unique_lock lock(lock_);
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !handed_.empty(); });
            while (!handed_.empty()) {
                Handed h = std::move(handed_.front());
                handed_.pop_front();
                lock.unlock();
                const Result<> recorded = line_.record(h.outcome);
                ++summary.units;
                if (!h.outcome.ok) ++summary.failed;
                if (!recorded) {
                    summary.reportFailed = true;
                    summary.reportError = recorded.reason();
                    stop_ = true;
                }
                lock.lock();
                ++recorded_;
                h.done.set_value(recorded);
            }
            if (stop_ && running_ == 0) break;
        }
        for (std::thread& t : threads)
            t.join();
        return summary;
    }

  private:
    struct Handed {
        UnitOutcome outcome;
        std::promise<Result<>> done;
    };

    void lane(HidTransport& door, const ProvisionPlan& plan, const std::string& node) {
        {
            std::unique_ptr<HidTransport> port = door.newPort();
            DeviceLink link(*port);
            link.setWantedPath(node);
            Io io(*this, QString::fromStdString(node));
            runProvisioning(link, plan, io);
            link.sendStop();
        }
        const std::lock_guard lock(lock_);
        --running_;
        wake_.notify_all();
    }

    Result<> handOver(const UnitOutcome& outcome) {
        std::future<Result<>> done;
        {
            const std::lock_guard lock(lock_);
            handed_.push_back({outcome, {}});
            done = handed_.back().done.get_future();
        }
        wake_.notify_all();
        return done.get();
    }

    bool keepGoing() {
        const std::lock_guard lock(lock_);
        return !stop_ && !interrupted && (count_ < 0 || recorded_ + int(handed_.size()) < count_);
    }

    CliLine& line_;
    const int count_; // units to serve; -1: until stopped
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Handed> handed_;
    int recorded_ = 0, running_ = 0;
    bool stop_ = false;
};

// Whether two names are one file: a report named like an input would be appended to it.
bool sameFile(const QString& a, const QString& b) {
    struct stat x {
    }, y{};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

} // namespace

Exit runProvision(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    // Everything is checked before the first tracker is touched.
    if (p.isSet("units-required") && !p.isSet("units")) {
        message(BiText{"--units-required требует --units", "--units-required needs --units"}.text(language));
        return Exit::Usage;
    }
    const QString templatePath = run.operands[0];
    const auto file = readFile(templatePath, SettingsRecord::Size, language);
    if (!file) return Exit::FileError;
    // The template goes to every unit of the line: one that is not a settings record would wipe
    // or scramble them all.
    if (!sendableConfiguration(templatePath, *file, p.isSet("force"), language)) return Exit::FileError;
    ProvisionPlan plan;
    plan.language = language;
    const QString note =
        configurationFileNote(loadConfigurationBytes(file->bytes, file->size, plan.templateRecord),
                              QFileInfo(templatePath).fileName());
    if (!note.isEmpty()) message(note);

    UnitsFile units(language);
    if (p.isSet("units")) {
        constexpr qint64 Limit = 16 * 1024 * 1024;
        const FileReadResult read = readFile(p.value("units"), Limit, language);
        if (!read) return Exit::FileError;
        const Result<> parsed =
            read->size > Limit ? fail(tooLargeReason(Limit, language)) : units.parse(read->bytes);
        if (!parsed) {
            message(QStringLiteral("%1: %2").arg(p.value("units"), escapeControls(parsed.reason())));
            return Exit::FileError;
        }
        plan.units = &units;
    }
    plan.unitsRequired = p.isSet("units-required");
    plan.once = p.isSet("once");
    // "--report -" is standard output, the report's place without --report.
    const QString reportPath = namesStandardOutput(p.value("report")) ? QString() : p.value("report");
    if (!reportPath.isEmpty()) {
        for (const char* input : {"units", "password-file"})
            if (p.isSet(input) && sameFile(reportPath, p.value(input))) {
                message(BiText{
                    "Отчёт \"%1\" — это файл --%2: отчёт дописывается, выберите другой файл.",
                    "The report \"%1\" is the --%2 file: the report is appended to, give another file."}
                            .text(language)
                            .arg(reportPath, QLatin1String(input)));
                return Exit::FileError;
            }
        if (sameFile(reportPath, templatePath)) {
            message(BiText{"Отчёт \"%1\" — это шаблон: отчёт дописывается, выберите другой файл.",
                           "The report \"%1\" is the template: the report is appended to, give another file."}
                        .text(language)
                        .arg(reportPath));
            return Exit::FileError;
        }
        // Found out now, before any tracker is written, that the report cannot be kept.
        const Result<> report = appendLine(reportPath, {}, {}, language);
        if (!report) {
            message(cannotWriteText(reportPath, report.reason(), language));
            return Exit::FileError;
        }
    }
    auto opened = makeDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    // One unit is one tracker changed: among several attached, only the one named.
    if (p.isSet("once") || p.isSet("device"))
        if (const CliResult<void> chosen = chooseTracker(p, *device, Reach::Changes); !chosen)
            return exitFor(chosen);
    CliLine line(p, reportPath);
    // Ctrl-C and SIGTERM end the line at its next safe point, never between a unit's write and
    // its report line, and the summary is still told.
    StopBySignal stoppable;
    const std::optional<int> count = countOption(p, QStringLiteral("count"), -1, 1);
    if (!count) return Exit::Usage;
    // Every attached tracker at once where the door gives each lane one of its own; one unit, or a
    // tracker named, is served on the one link.
    const bool lanes = !plan.once && !p.isSet("device") && device->link().transport().newPort();
    const ProvisionSummary summary = lanes ? Lanes(line, *count).run(device->link().transport(), plan)
                                           : runProvisioning(device->link(), plan, line);
    if (summary.reportFailed) message(summary.reportError);
    message(BiText{"%1 трекеров, с ошибкой %2.", "%1 units, %2 failed."}
                .text(language)
                .arg(summary.units)
                .arg(summary.failed));
    // Ctrl-C is how a line normally ends: once a unit has run, the units' result is the exit
    // code; a line stopped before any unit ends as any command stopped by a signal.
    if (summary.units > 0) interrupted = 0;
    if (summary.reportFailed) return Exit::FileError;
    return summary.failed ? Exit::UnitFailed : Exit::Ok;
}
