// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editormodel.h"
#include "settings/settingsfile.h"
#include "settings/settingsrecord.h"
#include "sim/simdata.h"

#include <QtTest>

using namespace field;

// Fixes how a SettingsRecord turns editor values into bytes and back, then how the functions built
// on it derive further values. The first tests write one field and read it again, often as raw
// bytes, to show cutting, padding and clearing. The later ones cover the daily hour, the feature
// class, the write of edited values with their derived bits, and the loading of configuration
// files. Each test makes its own record, so their order does not matter.
class TestSettingsRecord : public QObject {
    Q_OBJECT
  private slots:
    void textStore() {
        SettingsRecord r;
        r.setText(Server1Host, HostWidth, QString(39, 'a'));
        QCOMPARE(r.text(Server1Host, HostWidth), QString(39, 'a'));
        // The last byte of the field is kept for the closing zero: 39 characters fit, and the 45
        // written next are cut to 39 instead of being refused.
        QCOMPARE(r.u8(Server1Host + 39), 0);
        r.setText(Server1Host, HostWidth, QString(45, 'b'));
        QCOMPARE(r.text(Server1Host, HostWidth), QString(39, 'b'));
        // A shorter text leaves the old tail after its zero.
        r.setText(Sim1Apn, ApnWidth, "internet.mts.ru!");
        r.setText(Sim1Apn, ApnWidth, "abc");
        QCOMPARE(r.text(Sim1Apn, ApnWidth), QStringLiteral("abc"));
        QCOMPARE(r.u8(Sim1Apn + 3), 0);
        // Only "abc" and its zero are written, bytes 0 to 3, so byte 4 is still the fifth letter
        // of the older text. Records that read the same can therefore differ in their bytes.
        QCOMPARE(char(r.u8(Sim1Apn + 4)), 'r');
        // Trimmed of spaces and control characters; Cyrillic in Windows-1251; others '?'.
        r.setText(Phone1, PhoneWidth, " \t+7916\r\n ");
        QCOMPARE(r.text(Phone1, PhoneWidth), QStringLiteral("+7916"));
        r.setText(Sim1ApnLogin, ShortTextWidth, QStringLiteral("логин中"));
        // Raw bytes are compared to show the encoding itself: five Cyrillic letters, one question
        // mark, then the zero. The length 7 is given because a plain literal would end at that
        // zero.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data() + Sim1ApnLogin), 7),
                 QByteArray("\xEB\xEE\xE3\xE8\xED?\0", 7));
        // A field without a zero is read to the end of its width.
        std::fill_n(r.data() + Phone2, PhoneWidth, 'x');
        QCOMPARE(r.text(Phone2, PhoneWidth), QString(15, 'x'));
    }

    void numbersFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("port") << "20332" << 20332;
        // Only the low 16 bits are kept: 70000 - 65536 = 4464.
        QTest::newRow("70000 truncated") << "70000" << 4464;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("spaces around") << "  80 " << 80;
        // A text that is not a number as a whole gives 0; the leading 12 is not used.
        QTest::newRow("not a number") << "12ab" << 0;
        QTest::newRow("zeros") << "0000" << 0;
    }
    void numbersFromText() {
        QFETCH(QString, text);
        QFETCH(int, stored);
        SettingsRecord r;
        r.setNumberFromText(Server1Port, text);
        QCOMPARE(r.u16(Server1Port), stored);
    }

    void pinAndPortTexts() {
        SettingsRecord r;
        // A stored 0 means that there is no PIN and reads as an empty text, while a port of 0
        // reads as "0". Smaller PINs are padded to four digits, longer ones are not cut.
        QCOMPARE(r.pinText(Sim1Pin), QString());
        r.setU16(Sim1Pin, 7);
        QCOMPARE(r.pinText(Sim1Pin), QStringLiteral("0007"));
        r.setU16(Sim1Pin, 12345);
        QCOMPARE(r.pinText(Sim1Pin), QStringLiteral("12345"));
        QCOMPARE(r.portText(Server1Port), QStringLiteral("0"));
    }

    void addresses() {
        SettingsRecord r;
        const uint8_t own[6] = {0xC4, 0x7F, 0x51, 0x90, 0x12, 0x3A};
        std::copy(own, own + 6, r.data() + BleOwnAddress);
        QCOMPARE(r.addressColonText(BleOwnAddress), QStringLiteral("C4:7F:51:90:12:3A"));
        r.setAddressFromText(BleSensor1Mac, "a1b2c3d4e5f6");
        QCOMPARE(r.addressPlainText(BleSensor1Mac), QStringLiteral("A1B2C3D4E5F6"));
        // Only a text of exactly 12 characters is taken; this one and the empty one below leave
        // the earlier address in place.
        r.setAddressFromText(BleSensor1Mac, "A1:B2:C3:D4:E5:F6"); // 17 characters: not stored
        QCOMPARE(r.addressPlainText(BleSensor1Mac), QStringLiteral("A1B2C3D4E5F6"));
        r.setAddressFromText(BleSensor1Mac, "");
        QCOMPARE(r.addressPlainText(BleSensor1Mac), QStringLiteral("A1B2C3D4E5F6"));
        // With its blanks this text has 12 characters and passes the length check. The digits
        // before z form one number that ends in the last byte, 0x78. The address still reads as
        // empty, so an empty text does not prove six zero bytes.
        r.setAddressFromText(BleSensor1Mac, "  12345678zz"); // leading blanks skipped, stops at z
        QCOMPARE(r.addressPlainText(BleSensor1Mac), QString());
        QCOMPARE(r.u8(BleSensor1Mac + 5), 0x78);
        r.setAddressFromText(BleSensor1Mac, "000000000000");
        QCOMPARE(r.addressPlainText(BleSensor1Mac), QString());
    }

    void bitsChangeOnlyTheirBits() {
        SettingsRecord r;
        r.setU8(PowerFlags, 0xFF);
        r.setBits(MinVoltage, 2);
        // The value 2 is 010 in bits 3 to 5, so bits 3 and 5 of 0xFF are cleared and the rest
        // stays: 0xD7.
        QCOMPARE(r.u8(PowerFlags), 0xD7);
        r.setBits(MinVoltageExceptSchedule, -1);
        // A value too wide for its bits is masked: -1 leaves 7 in a field of three bits and does
        // not spill into the neighbours.
        QCOMPARE(r.bits(MinVoltageExceptSchedule), 7);
        r.setU8(TimeZone, -1);
        QCOMPARE(r.u8(TimeZone), 255);
        QCOMPARE(r.s8(TimeZone), -1);
    }

    void dailyHour_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("shown");
        // Shown is stored plus zone, wrapped to the day: 22 + 3 = 25 gives 1, and 1 - 3 = -2 gives
        // 22. The test runs each row in both directions.
        QTest::newRow("+3") << 22 << 3 << 1;
        QTest::newRow("-3") << 1 << -3 << 22;
        QTest::newRow("0") << 5 << 0 << 5;
        QTest::newRow("+12") << 23 << 12 << 11;
    }
    void dailyHour() {
        QFETCH(int, stored);
        QFETCH(int, zone);
        QFETCH(int, shown);
        QCOMPARE(dailyHourShown(stored, zone), shown);
        QCOMPARE(dailyHourStored(shown, zone), stored);
    }

    void featureClass_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("cls");
        QTest::newRow("0") << 0 << 5 << int(FeatureClass::Before160);
        QTest::newRow("159") << 159 << 0 << int(FeatureClass::Before160);
        QTest::newRow("160") << 160 << 0 << int(FeatureClass::Before1015);
        // Below 1015 a start value has no influence; from 1015 on it separates StartStop from
        // Online.
        QTest::newRow("1014") << 1014 << 5 << int(FeatureClass::Before1015);
        QTest::newRow("1015 still") << 1015 << 0 << int(FeatureClass::Online);
        QTest::newRow("1015 start") << 1015 << 5 << int(FeatureClass::StartStop);
        QTest::newRow("1016 start") << 1016 << 1 << int(FeatureClass::StartStop);
    }
    void featureClass() {
        QFETCH(int, version);
        QFETCH(int, start);
        QFETCH(int, cls);
        SettingsRecord r;
        r.setU16(MotionStart, start);
        QCOMPARE(int(featureClassOf(r, uint16_t(version))), cls);
        // The same class must result when only the stop value is set, so either of the two being
        // non-zero is enough.
        r.setU16(MotionStart, 0);
        r.setU16(MotionStop, start);
        QCOMPARE(int(featureClassOf(r, uint16_t(version))), cls);
    }

    void derivedFieldsAndCommands() {
        SettingsRecord r;
        r.replace(defaultSimSettings().data(), SettingsRecord::Size);
        // The values as loaded are kept beside the edited copy because writeEditorValues takes
        // both.
        const EditorValues loaded = editorValuesFromRecord(r, FeatureClass::StartStop);
        EditorValues v = loaded;
        v.texts["phone1.number"] = "   "; // phone of blanks: empty, not used
        v.texts["server1.port"] = "";     // no port: server 1 not in use
        v.texts["sim1.apn"] = "";         // no APN
        v.numbers["command.run"] = 2;     // warehouse command
        // Set beforehand so that the write can be seen to clear it.
        r.setBits(ClearMemory, 1);
        writeEditorValues(v, loaded, r);
        QCOMPARE(r.u8(Phone1Used), 0);
        QCOMPARE(r.bits(Server1InUse), 0);
        // Server 2 was not edited and keeps its bit; only the server that lost its port drops out.
        QCOMPARE(r.bits(Server2InUse), 1);
        QCOMPARE(r.bits(Sim1ApnGiven), 0);
        QCOMPARE(r.bits(ClearMemory), 0); // no clear-memory command: cleared
        QCOMPARE(r.bits(WarehouseMode), 1);
        v.numbers["command.run"] = 1;
        // The second write goes into the same record, now with a warehouse state of 2 that a
        // clear-memory command must not touch.
        r.setBits(WarehouseMode, 2);
        writeEditorValues(v, loaded, r);
        QCOMPARE(r.bits(ClearMemory), 1);
        QCOMPARE(r.bits(WarehouseMode), 2); // a warehouse state stays as it was
    }

    void configurationFiles_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("firstByte");
        QTest::addColumn<int>("shape");
        QTest::newRow("0 bytes") << 0 << 0 << int(ConfigurationShape::Short);
        QTest::newRow("100 bytes") << 100 << 10 << int(ConfigurationShape::Short);
        QTest::newRow("505 bytes") << 505 << 10 << int(ConfigurationShape::Exact);
        QTest::newRow("505, wrong id") << 505 << 7 << int(ConfigurationShape::WrongId);
        QTest::newRow("600 bytes") << 600 << 10 << int(ConfigurationShape::Long);
    }
    void configurationFiles() {
        QFETCH(int, size);
        QFETCH(int, firstByte);
        QFETCH(int, shape);
        SettingsRecord r;
        // A filler that differs from the file's 0x11 shows which bytes the load reached.
        std::fill_n(r.data(), SettingsRecord::Size, 0xEE);
        QByteArray file(size, '\x11');
        if (size) file[0] = char(firstByte);
        // At most 505 bytes are handed over together with the true size, which is how a file of
        // 600 bytes is still recognised as long.
        const QByteArray start = file.left(505);
        QCOMPARE(int(loadConfigurationBytes(start, size, r)), shape);
        // The first byte is 10 after each load, even if the file was empty or carried a 7 there.
        QCOMPARE(r.u8(0), 10);
        // A short file replaces only what it covers: with 100 bytes, 1 to 99 are taken and those
        // from 100 on keep the old content.
        for (int i = 1; i < SettingsRecord::Size; ++i)
            QCOMPARE(r.u8(i), i < size ? 0x11 : 0xEE);
        QCOMPARE(configurationFileBytes(r).size(), 505);
        QCOMPARE(configurationFileBytes(SettingsRecord()).at(0), '\x0A');
    }
};

// Nothing here needs widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "test_settingsrecord.moc"
