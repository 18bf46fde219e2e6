// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/statusreport.h"
#include "settings/settings.h"
#include "settings/settingsset.h"
#include "sim/simdata.h"
#include "ui/uilanguage.h"

#include <QRandomGenerator>
#include <QtTest>
#include <functional>

using namespace field;
Q_DECLARE_METATYPE(SettingsRecord)

namespace {

SettingsRecord plausible() {
    SettingsRecord r;
    r.replace(defaultSimSettings().data(), SettingsRecord::Size);
    return r;
}

SettingsRecord randomRecord(quint32 seed) {
    QRandomGenerator random(seed);
    SettingsRecord r;
    for (int i = 0; i < SettingsRecord::Size; ++i)
        r.data()[i] = uint8_t(random.bounded(256));
    r.data()[0] = 10;
    return r;
}

// What the settings dialog writes back when it is confirmed without a change.
SettingsRecord dialogConfirm(const SettingsRecord& record, uint16_t version) {
    SettingsBlock = record;
    DeviceVersion = version;
    TSettingsForm form(nullptr);
    form.applyVersionRules(version);
    form.FillEditor();
    form.FormActivate();
    form.ReadEditor();
    return SettingsBlock;
}

using Check = std::function<void(const SettingsRecord&)>;

} // namespace
Q_DECLARE_METATYPE(Check)

class TestSettingsSet : public QObject {
    Q_OBJECT
  private slots:
    void setWithoutChangesWritesWhatAnUntouchedConfirmWrites_data() {
        QTest::addColumn<SettingsRecord>("record");
        SettingsRecord daily = plausible();
        daily.setU8(ScheduleMode, 3);
        daily.setU8(TimeZone, uint8_t(-3));
        daily.setU8(ScheduleHour, 1);
        SettingsRecord odd = plausible();
        odd.setU8(ScheduleMode, 4);
        odd.setU8(MotionMode, 6);
        odd.setU16(MotionStart, 0);
        odd.setU16(MotionStop, 0);
        odd.setU16(StopActiveTime, 0);
        odd.setU8(DeviceFlags, 0xFF);
        SettingsRecord zeros;
        zeros.resetForRead();
        for (const uint16_t version : {0, 900, 1015, 1016}) {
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
        const uint16_t version = QByteArray(QTest::currentDataTag()).split(' ').last().toUShort();
        QCOMPARE(SettingsEdit(record, version).confirmed().bytes(), dialogConfirm(record, version).bytes());
    }

    void eachKindOfControlIsSet_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<Check>("check");
        QTest::newRow("text, trimmed, and the server's in-use bit")
            << QStringList{"server2.host=  gps.example.org  ", "server2.port=0"}
            << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.text(Server2Host, HostWidth), QStringLiteral("gps.example.org"));
                   QCOMPARE(r.bits(CommFlags, 1, 1), 0);
               });
        QTest::newRow("masked password")
            << QStringList{"service.password=s3cret"} << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.text(ControlPassword, PasswordWidth), "s3cret");
               });
        QTest::newRow("number") << QStringList{"service.time_zone=-5"}
                                << Check([](const SettingsRecord& r) { QCOMPARE(r.s8(TimeZone), -5); });
        QTest::newRow("list by Russian entry")
            << QStringList{"sim2.balance_frequency=раз в неделю"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.u8(Sim2BalanceFrequency), 3); });
        QTest::newRow("list by English entry, any case")
            << QStringList{"sim1.mode=Home Network and Roaming"} << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.bits(Sim1Flags, 0, 1), 1);
                   QCOMPARE(r.bits(Sim1Flags, 2, 1), 1);
               });
        QTest::newRow("list by index, class entry")
            << QStringList{"motion.mode=6"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.u8(MotionMode), 6); });
        QTest::newRow("PIN") << QStringList{"sim1.pin=0042"}
                             << Check([](const SettingsRecord& r) { QCOMPARE(r.pinText(Sim1Pin), "0042"); });
        QTest::newRow("PIN emptied") << QStringList{"sim2.pin="}
                                     << Check([](const SettingsRecord& r) { QCOMPARE(r.u16(Sim2Pin), 0); });
        QTest::newRow("port") << QStringList{"server1.port=65535"}
                              << Check([](const SettingsRecord& r) { QCOMPARE(r.u16(Server1Port), 65535); });
        QTest::newRow("address with colons")
            << QStringList{"ble.sensor2_mac=a1:b2:c3:d4:e5:f6"} << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.addressPlainText(BleSensor2Mac), QStringLiteral("A1B2C3D4E5F6"));
               });
        QTest::newRow("time of an interval")
            << QStringList{"interval1.from_hours=7", "interval1.from_minutes=45"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.u16(Interval1From), 7 * 60 + 45); });
        QTest::newRow("daily hour shifted back by the held zone")
            << QStringList{"schedule.mode=daily", "schedule.hour=1", "service.time_zone=5"}
            << Check([](const SettingsRecord& r) {
                   QCOMPARE(r.u8(ScheduleMode), 3);
                   QCOMPARE(r.u8(ScheduleHour), 22); // shifted by the record's +3, not the new +5
                   QCOMPARE(r.s8(TimeZone), 5);
               });
        QTest::newRow("command of the command list")
            << QStringList{"command.run=1"}
            << Check([](const SettingsRecord& r) { QCOMPARE(r.bits(DeviceFlags, 3, 1), 1); });
    }
    void eachKindOfControlIsSet() {
        QFETCH(QStringList, assignments);
        QFETCH(Check, check);
        SettingsEdit edit(plausible(), 1016);
        for (const QString& a : assignments) {
            QString error;
            QVERIFY2(edit.assign(a, &error), qPrintable(error));
        }
        const SettingsRecord written = edit.confirmed();
        check(written);
        // What was set survives a later untouched confirm (commands are one-shot and do not).
        if (!assignments.join(' ').contains("command.")) {
            SettingsEdit again(written, 1016);
            QCOMPARE(again.confirmed().bytes(), written.bytes());
        }
    }

    void wrongKeysAndValuesAreRefusedByName_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("accepted"); // part of the message
        QTest::newRow("unknown key") << 1016 << "server3.port=1"
                                     << "settings keys";
        QTest::newRow("no value") << 1016 << "server1.port"
                                  << "KEY=VALUE";
        QTest::newRow("never shown") << 1016 << "command.warehouse_mode=1"
                                     << "never shows";
        QTest::newRow("disabled for the firmware") << 1015 << "ble.module_mode=0"
                                                   << "firmware 10.15";
        QTest::newRow("hidden by the firmware") << 900 << "temperature.upper_limit=20"
                                                << "firmware 9.00";
        QTest::newRow("number out of range") << 1016 << "service.time_zone=13"
                                             << "-12..12";
        QTest::newRow("number not a number") << 1016 << "motion.sensitivity=high"
                                             << "1..10";
        QTest::newRow("port out of range") << 1016 << "server1.port=70000"
                                           << "0..65535";
        QTest::newRow("port empty") << 1016 << "server1.port="
                                    << "0..65535";
        QTest::newRow("PIN with letters") << 1016 << "sim1.pin=12a4"
                                          << "digits";
        QTest::newRow("unknown entry") << 1016 << "service.led=blinking"
                                       << "2 \"operation indication\"";
        QTest::newRow("index past the list") << 1016 << "sim.priority=4"
                                             << "3 \"home network\"";
        QTest::newRow("text too long") << 1016 << "phone1.number=+7916123456789012"
                                       << "up to 14";
        QTest::newRow("text outside the code page") << 1016 << "sim1.apn=internet.☃"
                                                    << "Windows-1251";
        QTest::newRow("short address") << 1016 << "ble.sensor1_mac=A1B2C3D4E5F"
                                       << "12 hexadecimal digits";
    }
    void wrongKeysAndValuesAreRefusedByName() {
        QFETCH(int, version);
        QFETCH(QString, assignment);
        QFETCH(QString, accepted);
        UiLanguage = true;
        SettingsEdit edit(plausible(), uint16_t(version));
        QString error;
        QVERIFY(!edit.assign(assignment, &error));
        UiLanguage = false;
        QVERIFY2(error.contains(accepted), qPrintable(error));
        if (assignment.contains('='))
            QVERIFY2(error.contains(assignment.section('=', 0, 0)), qPrintable(error));
        QCOMPARE(edit.confirmed().bytes(), SettingsEdit(plausible(), uint16_t(version)).confirmed().bytes());
    }

    void getGivesWhatShowShows() {
        SettingsEdit edit(plausible(), 1016);
        QString error;
        QCOMPARE(edit.get("server1.port", &error).value_or("?"), "20332");
        QCOMPARE(edit.get("sim1.balance_frequency", &error).value_or("?"), "раз в неделю");
        QVERIFY(edit.assign("service.password=x", &error));
        QCOMPARE(edit.get("service.password", &error).value_or("?"), "********");
        QVERIFY(!edit.get("server1.in_use", &error));
        QVERIFY(error.contains("server1.in_use"));
    }
};

QTEST_MAIN(TestSettingsSet)
#include "test_settingsset.moc"
