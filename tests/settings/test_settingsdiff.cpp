// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/recordfields.h"
#include "settings/settingsdiff.h"
#include "sim/simdata.h"

#include <QtTest>

using namespace field;

namespace {

// Builds a full record from the simulator's default settings. Two calls that differ in the
// password alone give records that differ in the password field alone, which the password test
// relies on.
SettingsRecord plausible(const QByteArray& password = "secret") {
    SettingsRecord r;
    r.replace(defaultSimSettings(password).data(), SettingsRecord::Size);
    return r;
}

} // namespace

// Apart from the table check, the tests start from equal records, change chosen bytes in one and
// compare the list that settingsDifferences returns, so an unexpected extra entry shows up as a
// wrong size.
class TestSettingsDiff : public QObject {
    Q_OBJECT
  private slots:
    // Fields may share a byte as long as their masks do not overlap: masks 0x03 and 0xFC, for
    // example, together fill one byte to 0xFF. A gap would let a change go unreported, and an
    // overlap would report it twice.
    void fieldTableCoversEveryByteOnce() {
        std::array<int, SettingsRecord::Size> covered{};
        for (const RecordField& f : record::Fields)
            for (int i = f.offset; i < f.offset + f.width; ++i) {
                // The overlap must be tested before the mask is added on the next line, since
                // afterwards the field would collide with itself.
                QVERIFY2((covered[size_t(i)] & f.mask) == 0, qPrintable(QString("byte %1 twice").arg(i)));
                covered[size_t(i)] |= f.mask;
            }
        QCOMPARE(covered[0], 0); // the report ID is no setting
        for (int i = 1; i < SettingsRecord::Size; ++i)
            QVERIFY2(covered[size_t(i)] == 0xFF, qPrintable(QString("byte %1 not covered").arg(i)));
    }

    void oneDifference_data() {
        // The values streamed into each row must follow this column order and these types, because
        // oneDifference fetches them by name and type.
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes"); // written into the second record
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("place"); // page / group / caption; empty when not shown
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The explicit length keeps the zero byte, which a plain string constructor would drop.
        // The port is stored low byte first, so 51 00 reads as 0x0051 = 81.
        QTest::newRow("server 1 port") << Server1Port << QByteArray("\x51\x00", 2) << 1016 << "server1_port"
                                       << "Передача данных / Сервер 1 / Порт"
                                       << "20332"
                                       << "81";
        QTest::newRow("server 2 port") << Server2Port << QByteArray("\x51\x00", 2) << 1016 << "server2_port"
                                       << "Передача данных / Сервер 2 / Порт"
                                       << "20333"
                                       << "81";
        // Four bytes include the terminating zero, leaving "apn", a zero and then
        // "rnet.beeline.ru" from the old text. The value shown must stop at the zero, and since
        // the visible text changed this is no tail-only difference.
        QTest::newRow("SIM2 APN") << Sim2Apn << QByteArray("apn\0", 4) << 1016 << "sim2_apn"
                                  << "Настройки симкарт / SIM2 / APN оператора"
                                  << "internet.beeline.ru"
                                  << "apn";
        // The mode is the low two bits: 0x06 & 0x03 = 2. The other bits must equal the defaults,
        // or a second entry would appear.
        QTest::newRow("SIM1 mode from two bits") << Sim1Flags << QByteArray("\x06", 1) << 1016 << "sim1_flags"
                                                 << "Настройки симкарт / SIM1 / Режим"
                                                 << "домашняя сеть (1)"
                                                 << "роуминг (2)";
        QTest::newRow("warehouse state") << ModeFlags << QByteArray(1, char(0x0E)) << 1016 << "mode_flags"
                                         << "Команды / Выполнить команду / Режим склад "
                                         << "0"
                                         << "2";
        // These bits have no control in the editor, so the place is empty and the value is printed
        // in hex under the field's mask. The low three bits of 0x0F match the default, which
        // leaves 0x08 against 0x00.
        QTest::newRow("carried bits") << CommFlags << QByteArray(1, char(0x0F)) << 1016 << "comm_flags"
                                      << ""
                                      << "0x00"
                                      << "0x08";
        QTest::newRow("BLE own address")
            << BleOwnAddress << QByteArray("\x00\x01\x02\x03\x04\x05", 6) << 1016 << "ble_own_address"
            << "BlueTooth (BLE) датчики / Настройки модуля / Адрес BLE "
            << "C4:7F:51:90:12:3A"
            << "00:01:02:03:04:05";
        QTest::newRow("hidden phone flag") << Phone1Used << QByteArray(1, '\0') << 1016 << "phone1_used"
                                           << "Передача данных / Телефоны / Передача данных"
                                           << "использовать (1)"
                                           << "не использовать (0)";
        // The byte has to be read as unsigned, since char(200) may be -56, and reported as stored
        // instead of being clamped to the control's range.
        QTest::newRow("spin beyond its range")
            << MaxActiveMinutes << QByteArray(1, char(200)) << 1016 << "max_active_minutes"
            << "Системные настройки / Определение местоположения / "
               "Максимальное время активности, мин"
            << "5"
            << "200";
        QTest::newRow("interval") << Interval1To << QByteArray("\x00\x00", 2) << 1016 << "interval1_to"
                                  << "Режим работы / Интервал 1 / до"
                                  << "20:30"
                                  << "0:00";
        // This row and the next change the same byte in the same way. The version alone selects
        // the caption, while the field name and both values stay the same.
        QTest::newRow("caption by version, 10.16")
            << CorrectionOrDepassivation << QByteArray(1, '\x05') << 1016 << "correction_or_depassivation"
            << "Системные настройки / Депассивация каждый интервал"
            << "12"
            << "5";
        QTest::newRow("caption by version, 10.14")
            << CorrectionOrDepassivation << QByteArray(1, '\x05') << 1014 << "correction_or_depassivation"
            << "Системные настройки / Коррекция термодатчика, градусы"
            << "12"
            << "5";
        QTest::newRow("start across feature classes")
            << MotionStart << QByteArray("\x00\x00", 2) << 1016 << "motion_start"
            << "Режим работы / Датчик движения / Старт"
            << "3"
            << "0";
    }
    void oneDifference() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(int, version);
        QFETCH(QString, field);
        QFETCH(QString, place);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const SettingsRecord a = plausible();
        SettingsRecord b = a;
        // Writes the raw bytes over the copy at the row's offset, leaving the rest of the record
        // equal to the first one.
        std::copy(bytes.cbegin(), bytes.cend(), b.data() + offset);
        // The stop value changes too, so this row expects two entries. The start entry must come
        // first, because the checks below look at the front one.
        if (field == "motion_start") b.setU16(MotionStop, 0); // class 3 against class 2
        const auto differences = settingsDifferences(a, b, uint16_t(version), false);
        QCOMPARE(int(differences.size()), field == "motion_start" ? 2 : 1);
        const SettingDifference& d = differences.front();
        QCOMPARE(d.field, field);
        QCOMPARE(d.offset, offset);
        // The pattern matches any text of at least one character, so empty parts are dropped.
        // Without it a field with no group would give a doubled separator instead of "page /
        // caption".
        const QStringList parts =
            QStringList{d.pageTitle, d.group, d.caption}.filter(QRegularExpression("."));
        QCOMPARE(d.shown ? parts.join(" / ") : QString(), place);
        QCOMPARE(d.before, before);
        QCOMPARE(d.after, after);
        QVERIFY(!d.secret && !d.tailOnly);
    }

    // The entry still names the field and its caption, but both value texts must be empty so that
    // neither password can reach the screen through the list.
    void passwordSaysOnlyThatItDiffers() {
        const auto differences = settingsDifferences(plausible("old pw"), plausible("new pw"), 1016, false);
        QCOMPARE(int(differences.size()), 1);
        QCOMPARE(differences[0].field, QStringLiteral("control_password"));
        QVERIFY(differences[0].secret);
        QVERIFY(differences[0].before.isEmpty() && differences[0].after.isEmpty());
        QCOMPARE(differences[0].caption, QStringLiteral("Пароль для управления"));
    }

    // Covers changes the user cannot see in the editor: two reserved bytes and one byte behind the
    // end of a text. They are still reported, so the list accounts for the whole record.
    void reservedBytesAndTextTails() {
        const SettingsRecord a = plausible();
        SettingsRecord b = a;
        b.setU8(150, 0x7E);
        b.setU8(504, 0x01);
        b.setU8(Sim1Apn + 20, 'x'); // after the text's zero
        const auto differences = settingsDifferences(a, b, 1016, false);
        // The changes come back as offset 150, then the APN, then 504, whatever order they were
        // made in.
        QCOMPARE(int(differences.size()), 3); // in record order
        QCOMPARE(differences[0].field, QStringLiteral("reserved"));
        QCOMPARE(differences[0].offset, 150);
        QCOMPARE(differences[0].after, QStringLiteral("0x7E"));
        QVERIFY(!differences[0].shown);
        QCOMPARE(differences[1].field, QStringLiteral("sim1_apn"));
        QVERIFY(differences[1].tailOnly);
        QCOMPARE(differences[2].offset, 504);
    }

    void everyByteDifferent() {
        const SettingsRecord a = plausible();
        SettingsRecord b = a;
        // Flipping all eight bits changes each field whatever its mask. The loop starts at 1
        // because byte 0 is the report ID.
        for (int i = 1; i < SettingsRecord::Size; ++i)
            b.setU8(i, a.u8(i) ^ 0xFF);
        int entries = 0, reserved = 0;
        // Reserved areas are reported byte by byte, so they add their width to the expected count,
        // while any other field adds one entry however wide it is.
        for (const RecordField& f : record::Fields)
            (f.kind == FieldKind::Reserved ? reserved : entries) +=
                f.kind == FieldKind::Reserved ? f.width : 1;
        const auto differences = settingsDifferences(a, b, 1016, false);
        QCOMPARE(int(differences.size()), entries + reserved);
        // Pins the table at 65 reserved bytes, so turning a reserved byte into a named field, or
        // the reverse, has to be reflected here.
        QCOMPARE(reserved, 42 + 11 + 12);
        for (const SettingDifference& d : differences)
            QVERIFY(!d.before.contains("secret") && !d.after.contains("secret"));
        QVERIFY(settingsDifferences(a, a, 1016, false).empty());
    }
};

// The comparison needs no widgets, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestSettingsDiff)
#include "test_settingsdiff.moc"
