// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/bytes.h"
#include "device/devicetime.h"
#include "device/operatortable.h"
#include "device/statusreport.h"

#include <QtTest>

namespace {

// Builds a 64-byte status report for one test. Bytes that no setter touches stay zero, and the
// setters return the report itself, so a test chains only the fields it cares about and ends with
// view().
struct Report {
    std::array<uint8_t, 64> b{};
    // Offsets used throughout count from this byte, so the payload starts at 1, where fw() puts
    // the version.
    Report() { b[0] = 2; }
    Report& fw(int major, int minor) {
        b[1] = uint8_t(major), b[2] = uint8_t(minor);
        return *this;
    }
    // Takes an int and keeps its low byte, so a signed field can be given as is: -9 is stored as
    // 0xF7. The offset must stay below 64, since operator[] does no range check.
    Report& u8(int off, int v) {
        b[off] = uint8_t(v);
        return *this;
    }
    Report& u16(int off, int v) {
        le::put16(b.data(), off, uint16_t(v));
        return *this;
    }
    Report& u32(int off, uint32_t v) {
        le::put32(b.data(), off, v);
        return *this;
    }
    Report& f32(int off, float v) {
        le::putf32(b.data(), off, v);
        return *this;
    }
    // Runs the same two steps for each test: the raw bytes are parsed, then decoded into display
    // texts and picture numbers. Russian is the default; pass true for English. The report is not
    // changed, so it can be viewed repeatedly.
    StatusView view(bool english = false) const {
        return decodeStatus(parseStatusReport(b.data()), languageOf(english));
    }
};

} // namespace

class TestStatus : public QObject {
    Q_OBJECT
  private slots:
    // The sign in a POSIX TZ value is reversed: -3 means three hours east of Greenwich. Qt Test
    // calls this function before the first test, and deviceTimeText() relies on the setting.
    void initTestCase() { qputenv("TZ", "MSK-3"); } // local standard time UTC+3, before any time is shown
    void formats() {
        Report r;
        // 0xF6 is read as a signed byte, -10. 0x35 holds two counts, 3 in the high half and 5 in
        // the low one: the text shows their sum, 8, with the 3 in brackets. The negative altitude
        // goes in as its 32-bit two's complement pattern.
        r.fw(9, 5).u8(3, 0xF6).u16(4, 3712).u16(23, 1234).u16(25, 3599).u32(27, uint32_t(-5000)).u8(20, 0x35);
        r.f32(12, 55.123456f).f32(16, 37.654321f).u16(21, 15).u8(59, 19).u8(60, 100);
        // Fifteen digits do not fit in 32 bits and Report has no 64-bit setter, so the number is
        // written straight into the array.
        le::put64(r.b.data(), 39, 356938035643809ULL);
        le::put32(r.b.data(), 55, uint32_t(-42));
        const StatusView v = r.view();
        QCOMPARE(v.firmware, QStringLiteral("9.5"));
        // The version as one number is major * 100 + minor: 9 * 100 + 5 = 905. The same number
        // appears in the USB hint below.
        QCOMPARE(v.deviceVersion, uint16_t(905));
        QCOMPARE(v.battery, QStringLiteral("3.71 V"));
        QCOMPARE(v.temperature, QStringLiteral("-10 °C"));
        QCOMPARE(v.speed, QStringLiteral("12.34"));
        QCOMPARE(v.course, QStringLiteral("359.9"));
        QCOMPARE(v.altitude, QStringLiteral("-5.000"));
        QCOMPARE(v.satellites, QStringLiteral("8 (3)"));
        QCOMPARE(v.latitude, QStringLiteral("55.123455")); // single precision, widened
        QCOMPARE(v.longitude, QStringLiteral("37.654320"));
        QCOMPARE(v.mapHint, QStringLiteral("HDOP: 1.5"));
        QCOMPARE(v.psmHint, QStringLiteral("PSM - (100%)"));
        QCOMPARE(v.imei, QStringLiteral("356938035643809"));
        QCOMPARE(v.serverId, QStringLiteral("-42"));
        QCOMPARE(v.usbHint, QStringLiteral("Тип 905"));
        QCOMPARE(Report().fw(9, 5).view(true).usbHint, QStringLiteral("Type 905")); // one language at a time
        QCOMPARE(Report().fw(10, 15).view().firmware, QStringLiteral("10.15"));
        QCOMPARE(Report().u8(59, 20).u8(60, 57).view().psmHint, QStringLiteral("PSM + (57%)"));
    }

    void decimalPointWhateverTheLocale() {
        // The Russian locale writes a decimal comma, so a formatter that followed the default
        // locale would give 3,71 here.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Russian));
        const StatusView v = Report().u16(4, 3712).view();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the Russian locale set for the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(v.battery, QStringLiteral("3.71 V"));
    }

    // The C library's printf: exact ties round to even, a negative zero keeps its sign.
    void printfRounding_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // 3.625 is exact in binary, so this is a true tie and goes to the even digit 2. Neither
        // 3.635 nor 3.615 is exact: the stored value lies just below the first, giving 3.63, and
        // just above the second, giving 3.62.
        QTest::newRow("battery tie 3625 mV") << "battery" << 3625.0 << "3.62 V";
        QTest::newRow("battery tie 3635 mV") << "battery" << 3635.0 << "3.63 V";
        QTest::newRow("battery 3615 mV, not a tie") << "battery" << 3615.0 << "3.62 V";
        // 55.0078125 is 55 + 1/128, which a float holds exactly, so the seventh decimal is a true
        // tie and the sixth stays at the even 2.
        QTest::newRow("latitude, seven fractional bits") << "latitude" << 55.0078125 << "55.007812";
        QTest::newRow("latitude negative zero") << "latitude" << -0.0 << "-0.000000";
        QTest::newRow("longitude negative tie") << "longitude" << -37.0078125 << "-37.007812";
        QTest::newRow("longitude negative zero") << "longitude" << -0.0 << "-0.000000";
        QTest::newRow("HDOP") << "hdop" << 25.0 << "HDOP: 2.5";
    }
    void printfRounding() {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, text);
        Report r;
        // The field text chooses which setter and which result a row uses. A new row must use one
        // of these four names for its value to be compared.
        if (field == "battery") QCOMPARE(r.u16(4, int(value)).view().battery, text);
        if (field == "latitude") QCOMPARE(r.f32(12, float(value)).view().latitude, text);
        if (field == "longitude") QCOMPARE(r.f32(16, float(value)).view().longitude, text);
        if (field == "hdop") QCOMPARE(r.u16(21, int(value)).view().mapHint, text);
    }

    void operators_data() {
        QTest::addColumn<int>("mcc");
        QTest::addColumn<int>("mnc");
        QTest::addColumn<QString>("name");
        QTest::newRow("MTS") << 250 << 1 << "MTS";
        QTest::newRow("miss 0") << 0 << 0 << "???";
        QTest::newRow("first row") << 0 << 65 << "Test";
        QTest::newRow("last row") << 736 << 2 << "Entel SA";
        // The blank at the end belongs to the expected name: table names are shown as stored,
        // without trimming.
        QTest::newRow("trailing blank") << 204 << 16 << "T Mobile - Ben ";
        QTest::newRow("unknown") << 250 << 98 << "???";
    }
    void operators() {
        QFETCH(int, mcc);
        QFETCH(int, mnc);
        QFETCH(QString, name);
        // Operator 1 takes its codes from offsets 33 and 37, operator 2 from 35 and 38. Bit 0x80
        // of byte 8 is set in the first report and clear in the second, and both must give the
        // same name.
        QCOMPARE(Report().u8(8, 0x80).u16(33, mcc).u8(37, mnc).view().operator1, name);
        QCOMPARE(Report().u16(35, mcc).u8(38, mnc).view().operator2, name);
    }

    void operatorTableIsSortedAndComplete() {
        // Every row filled: a row missing from the initialiser would be a null name.
        for (const OperatorEntry& e : OperatorTable)
            QVERIFY(e.name && *e.name);
        // Strictly less, so two rows with the same key fail as well as rows out of order. Starting
        // at 1 keeps i - 1 inside the table.
        for (size_t i = 1; i < OperatorTable.size(); ++i)
            QVERIFY(OperatorTable[i - 1].key < OperatorTable[i].key);
        QCOMPARE(QString(OperatorName(0)), QStringLiteral("???"));
    }

    // Pictures 0 to 5 show the strength and roaming adds 6: 31 gives 5 at home and 11 when
    // roaming. Negative values and 99 count as no signal, picture 0 or 6, yet the hint still shows
    // the number received.
    void levels_data() {
        QTest::addColumn<int>("csq");
        QTest::addColumn<bool>("roaming");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("hint");
        QTest::newRow("31 roaming") << 31 << true << 11 << "CSQ:31";
        QTest::newRow("31") << 31 << false << 5 << "CSQ:31";
        QTest::newRow("0") << 0 << false << 0 << "CSQ:0";
        QTest::newRow("-1") << -1 << false << 0 << "CSQ:-1";
        QTest::newRow("-9") << -9 << false << 0 << "CSQ:-9";
        QTest::newRow("2") << 2 << false << 1 << "CSQ:2";
        QTest::newRow("99 not measurable") << 99 << false << 0 << "CSQ:99";
        QTest::newRow("99 roaming") << 99 << true << 6 << "CSQ:99";
        QTest::newRow("-10") << -10 << true << 6 << "CSQ:-10";
        // The byte is signed: 200 is -56.
        QTest::newRow("200 signed") << 200 << false << 0 << "CSQ:-56";
    }
    void levels() {
        QFETCH(int, csq);
        QFETCH(bool, roaming);
        QFETCH(int, picture);
        QFETCH(QString, hint);
        // Bit 0x08 is set in every row and the level must then be visible; 0x20 marks roaming. The
        // strength goes in as one byte, so the negative rows also check that it is read back with
        // its sign.
        const StatusView v = Report().u8(8, 0x08 | (roaming ? 0x20 : 0)).u8(31, csq).view();
        QCOMPARE(v.level1, picture);
        QVERIFY(v.level1Visible);
        QCOMPARE(v.level1Hint, hint);
    }

    void simPictures() {
        const StatusView v = Report().u8(9, 0x03).view();
        QCOMPARE(v.sim1, 0);
        QVERIFY(!v.operator1Visible);
        QCOMPARE(v.sim2, 2);
        QVERIFY(v.operator2Visible);
        // Compared with the first report, byte 9 loses bit 0x02 while byte 8 gains 0x80 and 0x02.
        // The SIM pictures move from 0 and 2 to 1 and 1, and the modem shows as on.
        const StatusView w = Report().u8(8, 0x80 | 0x02).u8(9, 0x01).view();
        QCOMPARE(w.sim1, 1);
        QCOMPARE(w.sim2, 1);
        QVERIFY(w.gsmImagesInColour);
        QCOMPARE(w.gsm, 1);
        QCOMPARE(w.gsmWord, QStringLiteral("GSM модем включен"));
        QCOMPARE(Report().view(true).gsmWord, QStringLiteral("GSM modem OFF"));
    }

    // From version 10.15 on, a report without bit 4 in flags2 shows picture 2 and the pressed bit
    // is ignored. With that bit, or on older versions, the picture follows the pressed bit. The
    // rows sit on both sides of the limit: 10.14 counts as 1014, 9.99 as 999 and 11.0 as 1100.
    void button_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("flags0");
        QTest::addColumn<int>("flags2");
        QTest::addColumn<int>("picture");
        QTest::newRow("10.15 magnet, pressed ignored") << 10 << 15 << 1 << 0 << 2;
        QTest::newRow("10.14 pressed") << 10 << 14 << 1 << 0 << 1;
        QTest::newRow("9.99 released") << 9 << 99 << 0 << 0 << 0;
        QTest::newRow("10.15 fitted pressed") << 10 << 15 << 1 << 4 << 1;
        QTest::newRow("11.0 fitted released") << 11 << 0 << 0 << 4 << 0;
    }
    void button() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, flags0);
        QFETCH(int, flags2);
        QFETCH(int, picture);
        const StatusView v = Report().fw(major, minor).u8(8, flags0).u8(10, flags2).view(true);
        QCOMPARE(v.button, picture);
        QVERIFY(!v.buttonHint.isEmpty());
    }

    // Several bits can be set together, and the rows fix which one wins: sending, then sent, then
    // error, then position. The first row sets both 0x40 and 0x80, and "sent" also carries the
    // error bit, so reordering the checks in the decoder would fail here.
    void sending_data() {
        QTest::addColumn<int>("flags0");
        QTest::addColumn<int>("flags1");
        QTest::addColumn<int>("flags2");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("english");
        QTest::newRow("sending and sent") << 0 << 0xC0 << 0 << 4 << "Sending";
        QTest::newRow("sent") << 0 << 0x80 << 1 << 1 << "Message sent";
        QTest::newRow("error") << 0x04 << 0 << 1 << 3 << "Error sending";
        QTest::newRow("position") << 0x04 << 0 << 0 << 2 << "Message created";
        QTest::newRow("nothing") << 0 << 0 << 0 << 0 << "No sending";
    }
    void sending() {
        QFETCH(int, flags0);
        QFETCH(int, flags1);
        QFETCH(int, flags2);
        QFETCH(int, picture);
        QFETCH(QString, english);
        const StatusView v = Report().u8(8, flags0).u8(9, flags1).u8(10, flags2).view(true);
        QCOMPARE(v.sending, picture);
        QCOMPARE(v.sendingWord, english);
    }

    // The HDOP is in tenths, so 15 means 1.5. The rows pin the steps between the words, such as 59
    // against 60. Zero counts as excellent rather than as missing, and the largest 16-bit value is
    // still poor.
    void precision_data() {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("hdop");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("invalid") << false << 15 << "Нет данных"
                                 << "No position";
        QTest::newRow("0") << true << 0 << "Отличная точность"
                           << "Excellent precision";
        QTest::newRow("15") << true << 15 << "Отличная точность"
                            << "Excellent precision";
        QTest::newRow("20") << true << 20 << "Хорошая точность"
                            << "Good precision";
        QTest::newRow("59") << true << 59 << "Средняя точность"
                            << "Moderate precision";
        QTest::newRow("60") << true << 60 << "Низкая точность"
                            << "Fair precision";
        QTest::newRow("80") << true << 80 << "Плохая точность"
                            << "Poor precision";
        QTest::newRow("90") << true << 90 << "Плохая точность"
                            << "Poor precision";
        QTest::newRow("91") << true << 91 << "Плохая точность"
                            << "Poor precision";
        QTest::newRow("65535") << true << 65535 << "Плохая точность"
                               << "Poor precision";
    }
    void precision() {
        QFETCH(bool, valid);
        QFETCH(int, hdop);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        Report r;
        // Bit 0x04 of byte 8 says that the position is valid. It is tested before the HDOP: the
        // invalid row carries 15, which would otherwise read as excellent.
        r.u8(8, valid ? 0x04 : 0).u16(21, hdop);
        QCOMPARE(r.view(false).precisionWord, russian);
        QCOMPARE(r.view(true).precisionWord, english);
        QCOMPARE(r.view().map, valid ? 1 : 0);
        QCOMPARE(r.view().positionValid, valid);
    }

    // 0x0C and 0x1C differ only in bit 0x10: without it the motion shows as an error, with it the
    // lower bits count. Then 0x04 (activity) wins over 0x08 (movement), and neither means still.
    // Bit 0x20 is the alarm and is independent of the motion.
    void motionAndAlarm_data() {
        QTest::addColumn<int>("flags1");
        QTest::addColumn<int>("motion");
        QTest::addColumn<QString>("motionWord");
        QTest::addColumn<int>("alarm");
        QTest::newRow("error") << 0x0C << 3 << "Ошибка" << 0;
        QTest::newRow("active wins") << 0x1C << 1 << "Активность" << 0;
        QTest::newRow("move") << 0x18 << 2 << "Движение" << 0;
        QTest::newRow("still, alarm") << 0x30 << 0 << "Покой" << 1;
    }
    void motionAndAlarm() {
        QFETCH(int, flags1);
        QFETCH(int, motion);
        QFETCH(QString, motionWord);
        QFETCH(int, alarm);
        const StatusView v = Report().u8(9, flags1).view();
        QCOMPARE(v.motion, motion);
        QCOMPARE(v.motionHint, motionWord);
        QCOMPARE(v.alarm, alarm);
        QCOMPARE(v.alarmHint, QString(alarm ? "Будильник включен" : "Будильник спит"));
    }

    // The result is in seconds west of Greenwich, as in POSIX TZ, while systemEast counts east. A
    // value that does not parse as three letters and an hour falls back to the system offset with
    // its sign turned: 7200 east gives -7200. A daylight name after the hour, as in EST5EDT,
    // changes nothing.
    void timeOffsetRule_data() {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("systemEast");
        QTest::addColumn<int>("offset");
        QTest::newRow("MSK-3") << QByteArray("MSK-3") << true << 0 << -3 * 3600;
        QTest::newRow("EST5EDT") << QByteArray("EST5EDT") << true << 0 << 5 * 3600;
        QTest::newRow("ABC+10") << QByteArray("ABC+10") << true << 0 << 10 * 3600;
        QTest::newRow("sign without digit") << QByteArray("ABC+X") << true << 7200 << -7200;
        QTest::newRow("three letters only") << QByteArray("UTC") << true << 3600 << -3600;
        QTest::newRow("not letters") << QByteArray("Europe/Moscow") << true << 10800 << -10800;
        QTest::newRow("digit in prefix") << QByteArray("AB1-3") << true << 0 << 0;
        QTest::newRow("unset") << QByteArray() << false << 10800 << -10800;
        // Hours no real zone has: the offset wraps modulo 2^32 seconds instead of overflowing.
        QTest::newRow("hours beyond 64 bits")
            << QByteArray("ABC99999999999999999999") << true << 0 << 285209072;
        // 596524 * 3600 = 2147486400, just above the 32-bit signed maximum; less 2^32 it becomes
        // -2147480896. The next row is its mirror image.
        QTest::newRow("seconds beyond 32 bits") << QByteArray("ABC596524") << true << 0 << -2147480896;
        QTest::newRow("east beyond 32 bits") << QByteArray("ABC-596524") << true << 0 << 2147480896;
    }
    void timeOffsetRule() {
        QFETCH(QByteArray, tz);
        QFETCH(bool, set);
        QFETCH(int, systemEast);
        QFETCH(int, offset);
        // A null pointer stands for an unset TZ, which is a different case from a variable holding
        // an empty text.
        QCOMPARE(computeStandardTimeOffset(set ? &tz : nullptr, systemEast), offset);
    }

    // The last input, UINT32_MAX - 1000, passes 2^32 by 9799 seconds once three hours are added.
    // Only the presence of some text is checked for it.
    void deviceTimeText() {
        // 2021-09-16 21:00:00 UTC is midnight at UTC+3: the time part is still shown.
        const QString text = FormatDeviceTime(1631825999 + 1, Language::Russian);
        // The format may use a 24-hour or a 12-hour clock, so both spellings of midnight are
        // accepted.
        QVERIFY2(text.contains(QLatin1String("00:00:00")) || text.contains(QLatin1String("12:00:00")),
                 qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("UTC")) && !text.contains(QLatin1String("GMT")));
        // The shift wraps modulo 2^32 rather than going past it.
        QVERIFY(!FormatDeviceTime(UINT32_MAX - 1000, Language::Russian).isEmpty());
    }

    // The blank in front of the zone token must go with it, or the shown time would end in a
    // space. A run such as tttt counts as one token, and the AP marker stays.
    void zoneTokenRemoved_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ru") << "HH:mm:ss t"
                            << "HH:mm:ss";
        QTest::newRow("en") << "h:mm:ss AP t"
                            << "h:mm:ss AP";
        QTest::newRow("tttt") << "HH:mm:ss tttt"
                              << "HH:mm:ss";
        QTest::newRow("no zone") << "HH:mm:ss"
                                 << "HH:mm:ss";
    }
    void zoneTokenRemoved() {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(timeFormatWithoutZone(format), expected);
    }
};

// Only a core application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestStatus)
#include "test_status.moc"
