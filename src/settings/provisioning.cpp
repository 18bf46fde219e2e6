// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/provisioning.h"

#include "device/statusreport.h"
#include "language/uilanguage.h"
#include "settings/settingscommand.h"
#include "settings/settingsset.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

// The settings command's password step, with the line's password in place of the dialog.
class LinePrompts : public SettingsPrompts {
  public:
    explicit LinePrompts(ProvisionIo& io) : io_(io) {}
    std::optional<QString> askPassword() override { return io_.password(); }
    void passwordRejected() override {}
    bool editSettings(SettingsRecord&, uint16_t) override { return false; }

  private:
    ProvisionIo& io_;
};

// Ticks until `wanted` happens; false when the link is lost, the person stops or `ms` pass.
bool tickUntil(DeviceLink& link, ProvisionIo& io, DeviceLink::TickEvent wanted, qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    while (io.keepGoing() && (ms < 0 || clock.elapsed() < ms)) {
        const DeviceLink::TickEvent e = link.tick();
        if (e == wanted) return true;
        if (e == DeviceLink::TickEvent::Lost) return false;
        if (e == DeviceLink::TickEvent::None) io.pause();
    }
    return false;
}

// A refused value is named in the reason; a long one by its start only, so that a stray
// megabyte in the units file fills neither the terminal nor the report.
QString withValueCut(QString reason, const QString& value) {
    constexpr qsizetype Shown = 64;
    for (const QString& shown : {value, value.trimmed()})
        if (shown.size() > Shown) reason.replace(shown, shown.left(Shown) + QStringLiteral("…"));
    return reason;
}

QString currentTime() {
    return QDateTime::currentDateTime()
        .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
        .toString(Qt::ISODate);
}

} // namespace

UnitOutcome provisionUnit(DeviceLink& link, const ProvisionPlan& plan, ProvisionIo& io) {
    UnitOutcome unit;
    const auto fail = [&unit](const QString& why) {
        unit.ok = false;
        unit.message = why;
        return unit;
    };
    // Until the write begins, a stop leaves the unit as it was and reports nothing.
    const auto stopped = [&unit] {
        unit.stopped = true;
        return unit;
    };
    if (!tickUntil(link, io, DeviceLink::TickEvent::StatusReport, 5000)) {
        if (!io.keepGoing()) return stopped();
        return fail(
            BiText{"трекер не прислал состояние", "the tracker sent no status report"}.text(plan.language));
    }
    // The link has taken the tracker's identity and version from that report.
    const TrackerConnection& tracker = link.connection();
    const uint16_t version = tracker.DeviceVersion;
    unit.deviceId = QString::number(tracker.identity.deviceId);
    unit.imei = QString::number(tracker.identity.imei);
    unit.firmware = versionText(version);

    SettingsRecord before;
    if (!readSettingsRecord(link, before))
        return fail(BiText{"настройки не прочитаны", "the settings could not be read"}.text(plan.language));
    LinePrompts prompts(io);
    const PasswordCheck password = checkControlPassword(link, before, prompts);
    if (password != PasswordCheck::Accepted) io.passwordNotAccepted();
    if (!io.keepGoing()) return stopped();
    switch (password) {
    case PasswordCheck::Accepted:
        break;
    case PasswordCheck::Cancelled:
        return fail(BiText{"в настройках задан пароль управления, а он не введён",
                           "the settings hold a control password and none was given"}
                        .text(plan.language));
    case PasswordCheck::Refused:
        return fail(words::IncorrectPassword.text(plan.language));
    }

    SettingsEdit edit(plan.templateRecord, version, plan.language);
    std::optional<UnitValues> row;
    if (plan.units) {
        Result<std::optional<UnitValues>> named = plan.units->rowFor(unit.imei, unit.deviceId);
        if (!named) return fail(named.reason());
        row = std::move(*named);
    }
    if (!row && plan.unitsRequired)
        return fail(
            BiText{"в файле трекеров нет строки для этого трекера", "the units file has no row for this unit"}
                .text(plan.language));
    for (const auto& [key, value] : row.value_or(UnitValues{})) {
        if (const Result<> taken = edit.set(key, value); !taken)
            return fail(withValueCut(taken.reason(), value));
    }
    // With every value of the row in place: the rules across fields and the controls the dialog
    // would not let be changed for these values.
    if (const QStringList problems = edit.problems(); !problems.isEmpty())
        return fail(problems.join(QStringLiteral("; ")));
    SettingsRecord wanted = edit.confirmed();
    // The address of the unit's own Bluetooth module is the unit's, not the template's: the
    // configurator never writes it, so each unit keeps what it holds.
    std::copy_n(before.data() + field::BleOwnAddress, 6, wanted.data() + field::BleOwnAddress);

    if (!io.keepGoing()) return stopped();
    if (!link.connected() || !writeSettingsRecord(link, wanted, version))
        return fail(BiText{"трекер потерян во время записи", "the tracker was lost during the write"}.text(
            plan.language));
    SettingsRecord back;
    if (!readSettingsRecord(link, back))
        return fail(
            BiText{"записанное не прочитано обратно", "the written settings could not be read back"}.text(
                plan.language));
    // Named by key, never by value: a password or a PIN that differs is only named.
    SettingsRecord held = wanted;
    held.replace(back.data(), reports::settingsWriteLength(version));
    if (const QStringList differing = changedKeys(wanted, held, version); !differing.isEmpty())
        return fail(BiText{"прочитанное обратно отличается: %1", "the read-back differs: %1"}
                        .text(plan.language)
                        .arg(differing.join(' ')));
    unit.ok = true;
    unit.changedKeys = changedKeys(before, wanted, version);
    unit.written = back;
    return unit;
}

ProvisionSummary runProvisioning(DeviceLink& link, const ProvisionPlan& plan, ProvisionIo& io) {
    ProvisionSummary summary;
    while (io.keepGoing()) {
        io.say(summary.units
                   ? BiText{"Подключите следующий трекер.", "Plug in the next tracker."}.text(plan.language)
                   : BiText{"Подключите трекер.", "Plug in a tracker."}.text(plan.language));
        if (!link.connected() && !tickUntil(link, io, DeviceLink::TickEvent::Connected, -1)) break;
        UnitOutcome unit = provisionUnit(link, plan, io);
        if (unit.stopped) break;
        unit.time = currentTime();
        ++summary.units;
        if (!unit.ok) ++summary.failed;
        // The report first: what the screen says of a unit is in the report already.
        const Result<> recorded = io.record(unit);
        io.say(unit.ok ? BiText{"%1 (IMEI %2): записано и проверено.", "%1 (IMEI %2): written and verified."}
                             .text(plan.language)
                             .arg(unit.deviceId, unit.imei)
                       : BiText{"%1 (IMEI %2): ошибка: %3", "%1 (IMEI %2): failed: %3"}
                             .text(plan.language)
                             .arg(unit.deviceId, unit.imei, unit.message));
        if (!recorded) {
            summary.reportFailed = true;
            summary.reportError = recorded.reason();
            break;
        }
        if (plan.once) break;
        if (link.connected() && io.keepGoing()) {
            io.say(BiText{"Отключите трекер.", "Unplug the tracker."}.text(plan.language));
            tickUntil(link, io, DeviceLink::TickEvent::Lost, -1);
        }
    }
    return summary;
}

QString provisionReportHeader() {
    return csvLine({"time", "device_id", "imei", "firmware", "result", "changed_keys", "message"});
}

QString provisionReportLine(const UnitOutcome& u) {
    return csvLine({u.time, u.deviceId, u.imei, u.firmware,
                    u.ok ? QStringLiteral("ok") : QStringLiteral("failed"), u.changedKeys.join(' '),
                    u.message});
}
