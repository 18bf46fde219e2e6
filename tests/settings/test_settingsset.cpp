// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/statusreport.h"
#include "keptrecords.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "settings/settingsfile.h"
#include "settings/settingskeys.h"
#include "settings/settingsset.h"
#include "settings/settingsview.h"
#include "settings/valuerules.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QtTest>
#include <functional>

using namespace field;
// Checks that settings changed by key and settings confirmed in the dialog follow the same rules
// and write the same bytes. A SettingsEdit starts from a record, a firmware version and a
// language; assign or assignAll takes KEY=VALUE texts, confirmed gives the record to write, and
// get gives a value as text. The tests mostly start from plausible(), apply assignments and then
// compare bytes or open a second edit on the result. Others drive the real form, or records
// holding values the editor cannot show, which must survive until someone changes them.
Q_DECLARE_METATYPE(SettingsRecord)

namespace {

// Gives a fresh copy of the simulator's default settings, so a test can spoil single fields
// without affecting the next one.
SettingsRecord plausible() {
    SettingsRecord r;
    r.replace(defaultSimSettings().data(), SettingsRecord::Size);
    return r;
}

// The seed fixes the content, so a failing row can be repeated under the same name. Random bytes
// bring in codes without a list entry and numbers outside their range.
SettingsRecord randomRecord(quint32 seed) {
    QRandomGenerator random(seed);
    SettingsRecord r;
    for (int i = 0; i < SettingsRecord::Size; ++i)
        r.data()[i] = uint8_t(random.bounded(256));
    // Byte 0 is the record's id and must be 10; only the bytes after it may be random.
    r.data()[0] = 10;
    return r;
}

// What the settings dialog writes back when it is confirmed without a change.
SettingsRecord dialogConfirm(const SettingsRecord& record, uint16_t version) {
    // The form works on this copy through a reference, and ReadEditor puts the controls' values
    // back into it. The caller's record stays as it was for the comparison.
    SettingsRecord held = record;
    TSettingsForm form(nullptr, held, version, Language::Russian);
    // The calls stand in for opening and confirming the window: the firmware's rules come first,
    // then the controls are filled and activated, and only then are they read.
    form.applyVersionRules();
    form.FillEditor();
    form.FormActivate();
    form.ReadEditor();
    return held;
}

using Check = std::function<void(const SettingsRecord&)>;

} // namespace
// Lets a function travel in a test data column. The macro has to stand at global scope, which is
// why the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(Check)

class TestSettingsSet : public QObject {
    Q_OBJECT
  private slots:
    void setWithoutChangesWritesWhatAnUntouchedConfirmWrites_data() {
        QTest::addColumn<SettingsRecord>("record");
        SettingsRecord daily = plausible();
        // Mode 3 is the daily schedule, whose hour is shifted by the zone: stored 1 at -3 is shown
        // as 22 and has to come back as 1.
        daily.setU8(ScheduleMode, 3);
        daily.setU8(TimeZone, uint8_t(-3));
        daily.setU8(ScheduleHour, 1);
        SettingsRecord odd = plausible();
        // Values at odds with the editor: a schedule mode without an entry, a motion mode that the
        // older firmware's shorter list does not reach, and all device flags set.
        odd.setU8(ScheduleMode, 4);
        odd.setU8(MotionMode, 6);
        odd.setU16(MotionStart, 0);
        odd.setU16(MotionStop, 0);
        odd.setU16(StopActiveTime, 0);
        odd.setU8(DeviceFlags, 0xFF);
        SettingsRecord zeros;
        zeros.resetForRead();
        // The versions fall on both sides of the limits 160 and 1015, at which the feature class
        // changes.
        for (const uint16_t version : {0, 900, 1015, 1016}) {
            // The version goes last in each row's name because the test takes it from there; a new
            // row must keep that form.
            const QByteArray v = QByteArray::number(version);
            QTest::newRow("plausible " + v) << plausible();
            QTest::newRow("daily hour " + v) << daily;
            QTest::newRow("odd values " + v) << odd;
            QTest::newRow("all zeros " + v) << zeros;
            for (quint32 seed = 1; seed <= 3; ++seed)
                QTest::newRow("random " + QByteArray::number(seed) + " " + v) << randomRecord(seed);
        }
    }
    void setWithoutChangesWritesWhatAnUntouchedConfirmWrites() {
        QFETCH(SettingsRecord, record);
        // The version is not a column but the last word of the row's name, as in "random 2 1015".
        const uint16_t version = QByteArray(QTest::currentDataTag()).split(' ').last().toUShort();
        // Whole records are compared, so a byte that belongs to no control counts too.
        QCOMPARE(SettingsEdit(record, version, Language::Russian).confirmed().bytes(),
                 dialogConfirm(record, version).bytes());
    }

    void eachKindOfControlIsSet_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<Check>("check");
        // The host's outer blanks are dropped. Port 0 clears the in-use bit although a host is
        // given, since a server needs both.
        QTest::newRow("text, trimmed, and the server's in-use bit")
            << QStringList{"server2.host=  gps.example.org  ", "server2.port=0"}
            << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.text(Server2Host, HostWidth), QStringLiteral("gps.example.org"));
                   QCOMPARE(r.bits(Server2InUse), 0);
               });
        QTest::newRow("masked password")
            << QStringList{"service.password=s3cret"} << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.text(ControlPassword, PasswordWidth), "s3cret");
               });
        // The zone is a signed byte, so it is read back with s8; u8 would give 251.
        QTest::newRow("number") << QStringList{"service.time_zone=-5"}
                                << Check([](const SettingsRecord& r) { QCOMPARE(r.s8(TimeZone), -5); });
        QTest::newRow("list by Russian entry")
            << QStringList{"sim2.balance_frequency=раз в неделю"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.u8(Sim2BalanceFrequency), 3); });
        // The edit is opened in Russian, yet the English entry is accepted, and its capitals do
        // not matter. This one entry sets two separate bits.
        QTest::newRow("list by English entry, any case")
            << QStringList{"sim1.mode=Home Network and Roaming"} << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.bits(Bits{Sim1Flags, 0x01}), 1);
                   QCOMPARE(r.bits(Bits{Sim1Flags, 0x04}), 1);
               });
        // Index 6 is valid because the list has seven entries from the newer firmware on; the
        // older list ends at 4.
        QTest::newRow("list by index, class entry")
            << QStringList{"motion.mode=6"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.u8(MotionMode), 6); });
        QTest::newRow("PIN") << QStringList{"sim1.pin=0042"}
                             << Check([](const SettingsRecord& r) { QCOMPARE(r.pinText(Sim1Pin), "0042"); });
        // An empty PIN is a valid value and is stored as 0, the mark for no PIN.
        QTest::newRow("PIN emptied") << QStringList{"sim2.pin="}
                                     << Check([](const SettingsRecord& r) { QCOMPARE(r.u16(Sim2Pin), 0); });
        QTest::newRow("port") << QStringList{"server1.port=65535"}
                              << Check([](const SettingsRecord& r) { QCOMPARE(r.u16(Server1Port), 65535); });
        QTest::newRow("address with colons")
            << QStringList{"ble.sensor2_mac=a1:b2:c3:d4:e5:f6"} << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.addressPlainText(BleSensor2Mac), QStringLiteral("A1B2C3D4E5F6"));
               });
        // Both assignments end in one field as minutes since midnight: 7 * 60 + 45 = 465.
        QTest::newRow("time of an interval")
            << QStringList{"interval1.from_hours=7", "interval1.from_minutes=45"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.u16(Interval1From), 7 * 60 + 45); });
        // The zone is assigned after the hour, and still the new zone is used: 1 - 5 = -4, which
        // wraps to 20.
        QTest::newRow("daily hour shifted back by the zone set with it")
            << QStringList{"schedule.mode=daily", "schedule.hour=1", "service.time_zone=5"}
            << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.u8(ScheduleMode), 3);
                   QCOMPARE(r.u8(ScheduleHour), 20); // 1 at +5, so it reads back as 1
                   QCOMPARE(r.s8(TimeZone), 5);
               });
        QTest::newRow("command of the command list")
            << QStringList{"command.run=1"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.bits(ClearMemory), 1); });
    }
    void eachKindOfControlIsSet() {
        QFETCH(QStringList, assignments);
        QFETCH(Check, check);
        SettingsEdit edit(plausible(), 1016, Language::Russian);
        // The assignments are taken one at a time, so a port of 0 beside a host passes here;
        // assignAll refuses that pair in a later test.
        for (const QString& a : assignments) {
            const Result<> taken = edit.assign(a);
            QVERIFY2(taken, qPrintable(taken.reason()));
        }
        const SettingsRecord written = edit.confirmed();
        check(written);
        // What was set survives a later untouched confirm (commands are one-shot and do not).
        if (!assignments.join(' ').contains("command.")) {
            // The result is loaded into a new edit and confirmed untouched, which shows that the
            // stored form is stable and not changed again by a second pass.
            SettingsEdit again(written, 1016, Language::Russian);
            QCOMPARE(again.confirmed().bytes(), written.bytes());
        }
    }

    void wrongKeysAndValuesAreRefusedByName_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("accepted"); // part of the message
        // The expected part is the hint on where to look up the keys, as there is no setting whose
        // limits could be named.
        QTest::newRow("unknown key") << 1016 << "server3.port=1"
                                     << "settings keys";
        QTest::newRow("no value") << 1016 << "server1.port"
                                  << "KEY=VALUE";
        QTest::newRow("never shown") << 1016 << "command.warehouse_mode=1"
                                     << "never shows";
        // The version appears in the message as the user knows it: 1015 as 10.15, and 900 below as
        // 9.00.
        QTest::newRow("disabled for the firmware") << 1015 << "ble.module_mode=0"
                                                   << "firmware 10.15";
        QTest::newRow("hidden by the firmware") << 900 << "temperature.upper_limit=20"
                                                << "firmware 9.00";
        QTest::newRow("number out of range") << 1016 << "service.time_zone=13"
                                             << "-12..12";
        QTest::newRow("number not a number") << 1016 << "motion.sensitivity=high"
                                             << "1..10";
        // The record's own setter would cut this to 4464, so the refusal has to come before the
        // value reaches it.
        QTest::newRow("port out of range") << 1016 << "server1.port=70000"
                                           << "0..65535";
        QTest::newRow("port empty") << 1016 << "server1.port="
                                    << "0..65535";
        QTest::newRow("PIN with letters") << 1016 << "sim1.pin=12a4"
                                          << "digits";
        // For a list the message offers the entries with their indexes, so the user can pick one
        // by number or by name.
        QTest::newRow("unknown entry") << 1016 << "service.led=blinking"
                                       << "2 \"operation indication\"";
        QTest::newRow("index past the list") << 1016 << "sim.priority=4"
                                             << "3 \"home network\"";
        QTest::newRow("text too long") << 1016 << "phone1.number=+7916123456789012"
                                       << "up to 14";
        // The record would store a question mark for this character; an assignment is refused
        // instead, so that no text is changed unnoticed.
        QTest::newRow("text outside the code page") << 1016 << "sim1.apn=internet.☃"
                                                    << "Windows-1251";
        QTest::newRow("short address") << 1016 << "ble.sensor1_mac=A1B2C3D4E5F"
                                       << "12 hexadecimal digits";
    }
    void wrongKeysAndValuesAreRefusedByName() {
        QFETCH(int, version);
        QFETCH(QString, assignment);
        QFETCH(QString, accepted);
        // The messages are compared in English, so the edit is opened in that language.
        SettingsEdit edit(plausible(), uint16_t(version), Language::English);
        const Result<> taken = edit.assign(assignment);
        const QString error = taken.reason();
        QVERIFY(!taken);
        QVERIFY2(error.contains(accepted), qPrintable(error));
        // The key is expected in the message only if the text had the KEY=VALUE form.
        if (assignment.contains('='))
            QVERIFY2(error.contains(assignment.section('=', 0, 0)), qPrintable(error));
        // A refused assignment leaves no trace: the edit confirms to the same bytes as one that
        // was given nothing. The language differs on purpose of no effect on the bytes.
        QCOMPARE(edit.confirmed().bytes(),
                 SettingsEdit(plausible(), uint16_t(version), Language::Russian).confirmed().bytes());
    }

    // Every key the editor lets be changed, with values at and just past the ends of what it
    // takes: a value is either read back exactly as set, or refused by name.
    void everyKeyReadsBackWhatWasSetOrRefusesIt() {
        const SettingsRecord base = plausible();
        const FeatureClass featureClass = featureClassOf(base, 1016);
        int probes = 0;
        for (const Setting& c : editor::Settings) {
            // Keys that are hidden or disabled at this version are skipped, since each of their
            // assignments would be refused whatever the value.
            if (keyAccess(c, 1016, featureClass) != KeyAccess::Editable) continue;
            const QString key = QLatin1String(c.key);
            // What the dialog needs selected before it lets the control be changed.
            QStringList before;
            EditorValues values = editorValuesFromRecord(base, featureClass);
            if (decidedByMotionMode(c)) {
                // Tries the motion modes from 0 up and keeps the first that enables this setting.
                // The mode found also stays in values, which spinRange uses further down.
                for (int m = 0; m <= 6 && before.isEmpty(); ++m) {
                    values.numbers["motion.mode"] = m;
                    if (controlEnabled(c, values, featureClass, 1016))
                        before << QStringLiteral("motion.mode=%1").arg(m);
                }
            } else if (key.endsWith("ussd_balance")) {
                // The key of the same SIM is built from the part before the dot:
                // "sim2.ussd_balance" needs "sim2.balance_frequency=1".
                before << key.section('.', 0, 0) + ".balance_frequency=1";
            } else if (key == "temperature.upper_limit") { // the bounds may not cross
                // With the other bound moved to its far end, the full range of this one can be
                // probed without the two crossing.
                before << "temperature.lower_limit=-55";
            } else if (key == "temperature.lower_limit") {
                before << "temperature.upper_limit=125";
            }
            struct Probe {
                QString value, readBack; // an empty readBack with `taken` false: refused
                bool taken;
            };
            QList<Probe> cases;
            const QString kind = keyKind(c);
            if (c.kind == SettingKind::Number || c.kind == SettingKind::Time) {
                const NumberRange r = spinRange(c, values, featureClass);
                // One step past either end must be refused, not moved to the nearest valid number.
                for (const int n : {r.minimum - 1, r.maximum + 1})
                    cases << Probe{QString::number(n), {}, false};
                // The ends themselves belong to the range and must read back unchanged.
                for (const int n : {r.minimum, r.maximum})
                    cases << Probe{QString::number(n), QString::number(n), true};
            } else if (c.kind == SettingKind::List) {
                const QStringList entries = listEntriesRussian(c, featureClass);
                // Indexes run from 0 to the size minus one, so the size itself is the first one
                // past the end.
                cases << Probe{"-1", {}, false} << Probe{QString::number(entries.size()), {}, false};
                if (key != "command.run") // a one-shot command: the list shows "не использовать" again
                    cases << Probe{"0", entries.first(), true}
                          << Probe{QString::number(entries.size() - 1), entries.last(), true};
            } else if (kind == "port") {
                cases << Probe{"1", "1", true} << Probe{"65535", "65535", true} << Probe{"65536", {}, false}
                      << Probe{"0", {}, false} << Probe{"", {}, false}; // the server has a host
            } else if (kind == "pin") {
                // Refused are the PINs that would not read back as typed: 0000 means no PIN, 123
                // would return as 0123, and 01234 as 1234. 65535 is the largest number the field
                // holds.
                cases << Probe{"0001", "0001", true} << Probe{"9999", "9999", true}
                      << Probe{"65535", "65535", true} << Probe{"", "", true} << Probe{"0000", {}, false}
                      << Probe{"123", {}, false} << Probe{"01234", {}, false} << Probe{"65536", {}, false};
            } else if (kind == "address") {
                // An address opening with a zero byte is refused; the record test shows that an
                // address with leading zero bytes can read back as empty.
                cases << Probe{"A1B2C3D4E5F6", "A1B2C3D4E5F6", true} << Probe{"", "", true}
                      << Probe{"00:11:22:33:44:55", {}, false} << Probe{"A1B2C3D4E5F", {}, false};
            } else {
                const int limit = editor::textLimit(c);
                // Phone fields take digits, so the filler has to be one there, or the length would
                // not be what is tested.
                const QChar fill = key.startsWith("phone") ? QLatin1Char('7') : QLatin1Char('a');
                // A password is read back masked, so for it this test proves acceptance but not
                // the stored text.
                const QString password = QStringLiteral("********");
                cases << Probe{QString(limit, fill), kind == "password" ? password : QString(limit, fill),
                               true}
                      << Probe{QString(limit + 1, fill), {}, false}
                      << Probe{QStringLiteral("a\x1b[2Jb"), {}, false}
                      << Probe{QStringLiteral("a\nb"), {}, false} << Probe{QString(QChar(0)) + "a", {}, false}
                      << Probe{QStringLiteral("☃"), {}, false};
            }
            for (const Probe& p : cases) {
                // A new edit for each probe keeps an accepted value from influencing the next one.
                SettingsEdit edit(base, 1016, Language::Russian);
                QStringList errors;
                const bool taken = edit.assignAll(before + QStringList{key + "=" + p.value}, &errors);
                // Kept in a variable because the messages below point into its bytes.
                const QByteArray what = (key + "=" + p.value + " " + errors.join(" | ")).toUtf8();
                QVERIFY2(taken == p.taken, what.constData());
                ++probes;
                if (!taken) {
                    QVERIFY2(errors.join(' ').contains(key), what.constData());
                    continue;
                }
                // The value is read from a new edit on the confirmed record, so it has gone into
                // bytes and back. A failed get turns into "?" and shows up as a mismatch.
                QCOMPARE(SettingsEdit(edit.confirmed(), 1016, Language::Russian).get(key).value_or("?"),
                         p.readBack);
            }
        }
        // Guards against a pass with little tested, for instance if most keys were no longer
        // editable.
        QVERIFY(probes > 245);
    }

    void valuesAreStoredAsAskedOrRefused_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("readBack"); // empty: refused, and the message names `key`
        QTest::newRow("period below one") << QStringList{"schedule.period=0"} << "schedule.period"
                                          << "";
        // Stored in one byte, -1 would turn into 255, a valid period, so it must be stopped before
        // the write.
        QTest::newRow("period -1 is not 255") << QStringList{"schedule.period=-1"} << "schedule.period"
                                              << "";
        QTest::newRow("period 255") << QStringList{"schedule.period=255"} << "schedule.period"
                                    << "255";
        QTest::newRow("daily hour 24")
            << QStringList{"schedule.mode=daily", "schedule.hour=24"} << "schedule.hour"
            << "";
        // The order of the assignments does not matter to assignAll: the hour comes before the
        // zone and the mode it depends on. It is stored as 12, since 0 + 12 = 12, and shown as 0
        // again.
        QTest::newRow("daily hour with a new zone, in any order")
            << QStringList{"schedule.hour=0", "service.time_zone=-12", "schedule.mode=daily"}
            << "schedule.hour"
            << "0";
        // The hour set at +3 is stored as 19. Changing the zone to -5 must store 22 + 5 = 27,
        // wrapped to 3, so that 22 is still shown.
        QTest::newRow("zone changed alone keeps the daily hour shown")
            << QStringList{"schedule.mode=daily", "schedule.hour=22"} << "schedule.hour"
            << "22";
        QTest::newRow("upper temperature bound below the lower")
            << QStringList{"temperature.upper_limit=-30"} << "temperature.upper_limit"
            << "";
        // Equal bounds are allowed; only an upper bound below the lower one, as in the row before,
        // is refused.
        QTest::newRow("equal temperature bounds")
            << QStringList{"temperature.upper_limit=-20"} << "temperature.upper_limit"
            << "-20";
        QTest::newRow("host with a blank") << QStringList{"server1.host=gps example.org"} << "server1.host"
                                           << "";
        QTest::newRow("phone with dashes") << QStringList{"phone2.number=8-916-123"} << "phone2.number"
                                           << "";
        QTest::newRow("phone with +") << QStringList{"phone2.number=+79161234567"} << "phone2.number"
                                      << "+79161234567";
        // The same port is refused for a server that has a host, so the host is emptied in the
        // same call.
        QTest::newRow("port of a server without host may be 0")
            << QStringList{"server2.host=", "server2.port=0"} << "server2.port"
            << "0";
        QTest::newRow("start and stop follow the motion mode at 10.15")
            << QStringList{"motion.mode=6", "motion.start=7"} << "motion.start"
            << "7";
        // The setting is named before the mode that enables it; whether it is enabled is judged
        // with all assignments in place.
        QTest::newRow("sensitivity after the mode that enables it")
            << QStringList{"motion.sensitivity=4", "motion.mode=1"} << "motion.sensitivity"
            << "4";
        QTest::newRow("sensitivity while the motion sensor is off")
            << QStringList{"motion.mode=0", "motion.sensitivity=4"} << "motion.sensitivity"
            << "";
        QTest::newRow("balance USSD while not requested")
            << QStringList{"sim2.ussd_balance=*100#"} << "sim2.ussd_balance"
            << "";
    }
    void valuesAreStoredAsAskedOrRefused() {
        QFETCH(QStringList, assignments);
        QFETCH(QString, key);
        QFETCH(QString, readBack);
        // The row's name selects the version: one containing "10.15" runs as 1015, the others as
        // 1016.
        const uint16_t version = QByteArray(QTest::currentDataTag()).contains("10.15") ? 1015 : 1016;
        SettingsRecord record = plausible();
        // This row needs two edits, and it too is recognised by its name, so renaming it would
        // silently drop the first step.
        if (QByteArray(QTest::currentDataTag()).contains("zone changed alone")) {
            // A daily 22:00 at +3; then only the zone changes, in a second edit.
            SettingsEdit first(record, version, Language::Russian);
            QStringList errors;
            QVERIFY(first.assignAll(assignments, &errors));
            record = first.confirmed();
            // The second edit gets only the zone, while the hour set by the first is still what
            // the row checks.
            assignments = QStringList{"service.time_zone=-5"};
        }
        SettingsEdit edit(record, version, Language::Russian);
        QStringList errors;
        const bool taken = edit.assignAll(assignments, &errors);
        // An empty readBack stands for a refusal, so a row cannot expect an accepted value that
        // reads as empty.
        QVERIFY2(taken == !readBack.isEmpty(), qPrintable(errors.join(" | ")));
        if (!taken) {
            QVERIFY2(errors.join(' ').contains(key), qPrintable(errors.join(" | ")));
            return;
        }
        QCOMPARE(SettingsEdit(edit.confirmed(), version, Language::Russian).get(key).value_or("?"), readBack);
    }

    void everyChangedByteIsReportedByItsKey() {
        SettingsEdit edit(plausible(), 1016, Language::Russian);
        QStringList errors;
        QVERIFY(edit.assignAll({"command.run=1"}, &errors));
        const SettingsRecord written = edit.confirmed();
        QVERIFY(written.u8(DeviceFlags) != plausible().u8(DeviceFlags));
        // The command list has no field of its own. The change is reported under the setting that
        // owns the altered bits, not under command.run.
        QCOMPARE(changedKeys(plausible(), written, 1016), QStringList{"command.clear_memory"});
        SettingsEdit warehouse(plausible(), 1016, Language::Russian);
        QVERIFY(warehouse.assignAll({"command.run=2", "server1.port=1"}, &errors));
        // The port comes first although it was assigned last, so the report does not follow the
        // order of the assignments. The extra parentheses keep the commas of the list from
        // splitting the macro's arguments.
        QCOMPARE(changedKeys(plausible(), warehouse.confirmed(), 1016),
                 (QStringList{"server1.port", "command.warehouse_mode"}));
    }

    // The dialog takes its ranges and rules from the same table as settings set.
    void dialogFollowsTheSameRules() {
        SettingsRecord record = plausible();
        record.setU8(Sim1BalanceFrequency, 9); // a code the list has no entry for
        // Above 127, so it also shows that the period is read as an unsigned byte.
        record.setU8(SchedulePeriod, 200);
        SettingsRecord held = record;
        TSettingsForm form(nullptr, held, 1015, Language::Russian);
        form.applyVersionRules();
        form.FillEditor();
        form.FormActivate();
        // A code without an entry leaves the list with nothing selected instead of moving it to
        // some other entry.
        QCOMPARE(form.list("sComboBox1")->currentIndex(), -1);
        // The USSD text is enabled only by a frequency of 1 to 5, which 9 is not.
        QVERIFY(!form.widget("Edit5")->isEnabled());
        QCOMPARE(form.spin("sSpinEdit23")->value(), 200);
        QCOMPARE(form.spin("sSpinEdit23")->minimum(), 1);
        QCOMPARE(form.spin("sSpinEdit23")->maximum(), 255);
        QCOMPARE(form.spin("sSpinEdit24")->maximum(), 23);
        // Choosing the entry must update the dependent controls at once, with no further call.
        form.list("sComboBox3")->setCurrentIndex(6);
        QVERIFY(form.widget("sSpinEdit21")->isEnabled()); // 10.15: the motion mode decides
        // The problems a write would meet, for the dialog's values.
        form.spin("sSpinEdit20")->setValue(-30);
        form.edit("Edit4")->setText("0000");
        const QStringList problems =
            valueProblems(form.values(), editorValuesFromRecord(record, FeatureClass::StartStop),
                          FeatureClass::StartStop, true);
        // Exactly the two values just edited are reported. The frequency without an entry came
        // with the record and was not changed, so it is no problem.
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems.join(' ').contains("sim1.pin"));
        QVERIFY(problems.join(' ').contains("temperature.upper_limit"));
        // Neither a write nor a save goes ahead with them: the window says why.
        QString told;
        // The script has to be ready before the click, because a modal message holds up the test
        // until it is closed.
        ModalScript script;
        script.message(&told);
        form.Button1Click();
        // Makes sure the message really appeared; otherwise the text checked below would never
        // have been filled.
        QVERIFY(script.done());
        QVERIFY(told.contains("sim1.pin") && told.contains("temperature.upper_limit"));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // The form holds a reference to this record, so equal bytes prove that the refused confirm
        // wrote nothing into it.
        QCOMPARE(held.bytes(), record.bytes());
    }

    // One key set changes its own byte and nothing else: what the editor cannot show, and every
    // other value nobody asked for, stays as the record holds it. The same for the write of a file.
    void untouchedValuesStay_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<SettingsRecord>("record");
        for (const KeptCase& c : keptCases(300))
            QTest::newRow(qPrintable(c.name)) << int(c.version) << c.record;
    }
    void untouchedValuesStay() {
        QFETCH(int, version);
        QFETCH(SettingsRecord, record);
        SettingsEdit edit(record, uint16_t(version), Language::English);
        QStringList errors;
        QVERIFY2(edit.assignAll({"service.led=1"}, &errors), qPrintable(errors.join(" | ")));
        // The expectation is built from the record itself plus the one byte asked for, not from a
        // second run of the editor.
        SettingsRecord expected = record;
        expected.setU8(LedIndication, 1);
        QCOMPARE(edit.confirmed().bytes(), expected.bytes());

        // settings write: the file's bytes over the tracker's record, as they are.
        SettingsRecord sent = plausible();
        const QByteArray file(reinterpret_cast<const char*>(record.data()), SettingsRecord::Size);
        applyConfigurationFile(file, file.size(), sent, uint16_t(version));
        QCOMPARE(sent.bytes(), record.bytes());
    }

    // show and get print what the record holds; a value the editor cannot show is named as kept.
    void keptValuesAreShownAsTheRecordHoldsThem_data() {
        QTest::addColumn<QString>("caseName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("period 0") << "period 0"
                                  << "schedule.period"
                                  << "value 0 is outside 1..255, kept"
                                  << "значение 0 вне 1..255, сохраняется";
        QTest::newRow("hourly hour 100") << "hourly hour 100"
                                         << "schedule.hour"
                                         << "value 100 is outside 0..23, kept"
                                         << "значение 100 вне 0..23, сохраняется";
        // The same field has a wider range before 10.15, so 200 is an ordinary value there and
        // gets no remark.
        QTest::newRow("hourly hour 200 before 10.15") << "hourly hour 200 before 10.15"
                                                      << "schedule.hour"
                                                      << "200"
                                                      << "200";
        QTest::newRow("zone 14") << "daily hour 5, time zone 14"
                                 << "service.time_zone"
                                 << "value 14 is outside -12..12, kept"
                                 << "значение 14 вне -12..12, сохраняется";
        // The zone is outside its range but still used for the shift: 5 + 14 = 19 is a valid hour
        // and is shown plainly.
        QTest::newRow("daily hour in zone 14") << "daily hour 5, time zone 14"
                                               << "schedule.hour"
                                               << "19"
                                               << "19";
        QTest::newRow("daily hour 100") << "daily hour 100"
                                        << "schedule.hour"
                                        << "stored value 100 gives no hour 0..23, kept"
                                        << "записанное значение 100 не даёт часа 0..23, сохраняется";
        // A stored hour past 23 is reported, not wrapped into the day; otherwise 30 would look
        // like a proper value.
        QTest::newRow("daily hour 30") << "daily hour 30"
                                       << "schedule.hour"
                                       << "stored value 30 gives no hour 0..23, kept"
                                       << "записанное значение 30 не даёт часа 0..23, сохраняется";
        QTest::newRow("schedule mode 4") << "schedule mode 4"
                                         << "schedule.mode"
                                         << "code 4 has no entry, kept"
                                         << "код 4 вне списка, сохраняется";
        QTest::newRow("LED 3") << "codes without an entry"
                               << "service.led"
                               << "code 3 has no entry, kept"
                               << "код 3 вне списка, сохраняется";
        QTest::newRow("lower limit -128") << "temperature limits beyond -55..125"
                                          << "temperature.lower_limit"
                                          << "value -128 is outside -55..125, kept"
                                          << "значение -128 вне -55..125, сохраняется";
        // Hours and minutes come from one number, here 25 * 60 + 10 = 1510. Only the hours are out
        // of range, so the minutes in the next row are shown as usual.
        QTest::newRow("hours past midnight") << "times of day past midnight"
                                             << "interval1.from_hours"
                                             << "value 25 is outside 0..23, kept"
                                             << "значение 25 вне 0..23, сохраняется";
        QTest::newRow("minutes of those hours") << "times of day past midnight"
                                                << "interval1.from_minutes"
                                                << "10"
                                                << "10";
    }
    void keptValuesAreShownAsTheRecordHoldsThem() {
        QFETCH(QString, caseName);
        QFETCH(QString, key);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        // The list has to stay in a variable, because the iterator found below points into it.
        const auto cases = keptCases(0);
        const auto c =
            std::find_if(cases.begin(), cases.end(), [&](const KeptCase& k) { return k.name == caseName; });
        // A row naming a case that does not exist fails here, before the iterator is used.
        QVERIFY(c != cases.end());
        for (const Language language : {Language::English, Language::Russian}) {
            const QString expected = language == Language::English ? english : russian;
            QCOMPARE(SettingsEdit(c->record, c->version, language).get(key).value_or("?"), expected);
            // The listing and get are two ways to the same value and must give the same words in
            // both languages.
            const auto shown = shownSettings(c->record, c->version, language == Language::English);
            const auto line =
                std::find_if(shown.begin(), shown.end(), [&](const ShownSetting& s) { return s.key == key; });
            QVERIFY(line != shown.end());
            QCOMPARE(line->value, expected);
        }
    }

    // A kept value set to the value shown is stored; a daily hour that cannot be shown stays when
    // only the zone changes.
    void keptValuesChangeOnlyWhenAsked() {
        SettingsRecord record = plausible();
        record.setU8(SchedulePeriod, 0);
        SettingsEdit period(record, 1016, Language::English);
        QCOMPARE(period.get("schedule.period").value_or("?"), "value 0 is outside 1..255, kept");
        // 1 is the lowest period the editor can show, so a stored 0 may look the same in the
        // control. Asking for 1 must still count as a change and replace the 0.
        QVERIFY(period.assign("schedule.period=1"));
        QCOMPARE(period.get("schedule.period").value_or("?"), "1");
        QCOMPARE(period.confirmed().u8(SchedulePeriod), 1);

        record = plausible();
        record.setU8(ScheduleMode, 3);
        record.setU8(ScheduleHour, 100);
        SettingsEdit zone(record, 1016, Language::English);
        QStringList errors;
        QVERIFY2(zone.assignAll({"service.time_zone=5"}, &errors), qPrintable(errors.join(" | ")));
        // There is no valid hour to keep on display, so the stored 100 is not shifted by the new
        // zone, and the list of changed keys names the zone alone.
        QCOMPARE(zone.confirmed().u8(ScheduleHour), 100);
        QCOMPARE(zone.confirmed().s8(TimeZone), 5);
        QCOMPARE(changedKeys(record, zone.confirmed(), 1016), QStringList{"service.time_zone"});

        // A schedule mode changed: the hour takes the new meaning and is judged by it.
        record = plausible();
        record.setU8(ScheduleMode, 2);
        record.setU8(ScheduleHour, 200);
        SettingsEdit older(record, 900, Language::English);
        // The list is reused from the edit above and must be empty for the check of this message.
        errors.clear();
        // Only the mode is assigned, yet the refusal names the hour: 200 was acceptable under the
        // old mode and is no hour of the day.
        QVERIFY(!older.assignAll({"schedule.mode=daily"}, &errors));
        QVERIFY2(errors.join(' ').contains("schedule.hour: outside 0..23"), qPrintable(errors.join(" | ")));
    }

    void getGivesWhatShowShows() {
        SettingsEdit edit(plausible(), 1016, Language::Russian);
        QCOMPARE(edit.get("server1.port").value_or("?"), "20332");
        QCOMPARE(edit.get("sim1.balance_frequency").value_or("?"), "раз в неделю");
        QVERIFY(edit.assign("service.password=x"));
        // The mask also covers a password set a moment ago in the same edit.
        QCOMPARE(edit.get("service.password").value_or("?"), "********");
        // A key that exists but is never shown gives an error naming it, not an empty value.
        const Result<QString> hidden = edit.get("server1.in_use");
        const QString error = hidden.reason();
        QVERIFY(!hidden);
        QVERIFY(error.contains("server1.in_use"));
    }
};

// The form tests create real widgets, so this program needs the full GUI application.
QTEST_MAIN(TestSettingsSet)
#include "test_settingsset.moc"
