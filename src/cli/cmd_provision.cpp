// SPDX-License-Identifier: GPL-3.0-or-later
// provision: a line of trackers configured from one template and a units file, with a report.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "settings/provisioning.h"
#include "settings/provisionreport.h"

#include <QThread>

namespace {

class CliLine : public ProvisionIo {
  public:
    CliLine(const QCommandLineParser& p, QString reportPath)
        : parser_(p), reportPath_(std::move(reportPath)) {}

    void say(const QString& text) override { message(text); }
    // Asked once for the whole line.
    std::optional<QString> password() override {
        if (!asked_) {
            password_ = CliSettingsPrompts(parser_).askPassword();
            asked_ = true;
        }
        return password_;
    }
    bool record(const UnitOutcome& outcome) override {
        if (reportPath_.isEmpty()) {
            if (!headerShown_) out() << provisionReportHeader();
            headerShown_ = true;
            out() << provisionReportLine(outcome);
            out().flush();
            return true;
        }
        QString error;
        if (appendProvisionReport(reportPath_, outcome, &error)) return true;
        message(error);
        return false;
    }
    bool keepGoing() override { return !interrupted; }
    void pause() override { QThread::msleep(10); }

  private:
    const QCommandLineParser& parser_;
    QString reportPath_;
    bool asked_ = false, headerShown_ = false;
    std::optional<QString> password_;
};

} // namespace

int runProvision(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    ProvisionPlan plan;
    if (!loadRecord(run.operands[0], &plan.templateRecord)) return FileError;
    UnitsFile units;
    if (p.isSet("units")) {
        constexpr qint64 Limit = 16 * 1024 * 1024;
        const std::optional<FileReadResult> read = readFile(p.value("units"), Limit);
        if (!read) return FileError;
        QString error = read->size > Limit ? tooLargeReason(Limit) : QString();
        if (!error.isEmpty() || !units.parse(read->bytes, &error)) {
            message(QStringLiteral("%1: %2").arg(p.value("units"), error));
            return FileError;
        }
        plan.units = &units;
    } else if (p.isSet("units-required")) {
        message(QStringLiteral("--units-required needs --units"));
        return Usage;
    }
    plan.unitsRequired = p.isSet("units-required");
    plan.once = p.isSet("once");
    if (p.isSet("report")) {
        // Found out now, before any tracker is written, that the report cannot be kept.
        const FileWriteResult report = appendToFile(p.value("report"), {});
        if (!report.ok) {
            message(QStringLiteral("Cannot write \"%1\": %2").arg(p.value("report"), report.reason));
            return FileError;
        }
    }
    int exitCode = Ok;
    auto device = makeDevice(p, &exitCode);
    if (!device) return exitCode;
    CliLine line(p, p.value("report"));
    const ProvisionSummary summary = runProvisioning(device->link(), plan, line);
    message(QStringLiteral("%1 units, %2 failed.").arg(summary.units).arg(summary.failed));
    if (summary.reportFailed) return FileError;
    return summary.failed ? UnitFailed : Ok;
}
