// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivedownload.h"
#include "archive/archivejson.h"
#include "archive/archiverecord.h"
#include "archive/trackexport.h"
#include "device/bytes.h"
#include "device/devicetime.h"
#include "sim/simdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <limits>

namespace {

// Checks how a single 57-byte archive record is validated and how its bytes become table cells,
// CSV, GPX and JSON. Tests build records with this helper, which fills a valid number and time,
// applies the caller's edit and seals last, so that the CRC covers the edit. Data-driven tests
// then poke one field and read one cell, while twoFixes feeds both exports with the same pair of
// records. All multi-byte fields are little-endian, and a row has 21 cells.
ArchiveRecord record(std::function<void(uint8_t*)> edit = nullptr) {
    ArchiveRecord r{};
    le::put32(r.data(), 0, 42);
    le::put32(r.data(), 19, 1700000000);
    if (edit) edit(r.data());
    sealArchiveRecord(r.data());
    return r;
}

// The second argument tells the formatter whether SIM2 is in use; when false, the SIM2 cells stay
// empty whatever the record holds.
QStringList row(std::function<void(uint8_t*)> edit, bool sim2 = true) {
    return FormatArchiveRow(record(edit).data(), sim2, Language::Russian);
}

// Two fixes written byte by byte at the record's documented offsets, with values an export
// shows unmistakably: a negative altitude, tenths of speed and course, GPS and GLONASS counts
// that differ (the second's add up past one nibble), both SIMs' cells.
ArchiveTable twoFixes() {
    ArchiveTable t;
    // Needed for the first record's SIM2 values to be shown; the second record loses its own
    // through its error byte instead.
    t.sim2InUse = true;
    t.records.push_back(record([](uint8_t* p) {
        le::put32(p, 0, 1001);
        // The coordinates are exact in binary, so float storage adds no rounding and the exports
        // can be compared digit for digit.
        le::putf32(p, 4, 55.75f);
        le::putf32(p, 8, 37.625f);
        // Stored as two's complement, 0xFFF4, and must be read back as signed.
        le::put16(p, 12, uint16_t(-12));
        le::put16(p, 14, 567);  // 56.7
        le::put16(p, 16, 2705); // 270.5
        p[18] = 0x46;           // 6 GPS, 4 GLONASS
        le::put32(p, 19, 1700000000);
        p[23] = 17;
        le::put16(p, 24, 250);
        p[26] = 2;
        le::put16(p, 27, 0x1A2B);
        le::put16(p, 29, 0x3C4D);
        p[31] = 9;
        le::put16(p, 32, 257);
        p[34] = 99;
        le::put16(p, 35, 0x0102);
        le::put16(p, 37, 0x0304);
        le::put16(p, 39, 3712);
        le::put16(p, 43, 83);
        p[45] = uint8_t(-7);
        p[56] = 0x00;
    }));
    t.records.push_back(record([](uint8_t* p) {
        le::put32(p, 0, 1002);
        le::putf32(p, 4, 55.5f);
        le::putf32(p, 8, 37.5f);
        le::put16(p, 12, 150);
        le::put16(p, 14, 0);
        le::put16(p, 16, 3599); // 359.9
        // The low nibble is GPS and the high one GLONASS. The sum of 16 does not fit in four bits,
        // so adding inside a nibble would give 0.
        p[18] = 0xF1;           // 1 GPS, 15 GLONASS
        le::put32(p, 19, 1700000060);
        le::put16(p, 39, 4095);
        le::put16(p, 43, 300);
        p[45] = 31;
        p[49] = 0x20; // SIM2 failed: no SIM2 values
        // The sent byte differs from the first record's 0x00: a table cell would show "1" here and
        // "1,2" there, while JSON reports true for both.
        p[56] = 0xF0;
    }));
    return t;
}

} // namespace

class TestArchiveRecord : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qputenv("TZ", "MSK-3"); } // local standard time UTC+3, before any time is shown

    void crc() {
        // 0x29B1 is the standard check value of CRC-16 with polynomial 0x1021 and initial value
        // 0xFFFF.
        QCOMPARE(RecordCrc16(reinterpret_cast<const uint8_t*>("123456789"), 9), uint16_t(0x29B1));
        // With no bytes the initial value comes back, and the null pointer must not be read.
        QCOMPARE(RecordCrc16(nullptr, 0), uint16_t(0xFFFF));
    }

    void check() {
        ArchiveRecord r = record();
        QVERIFY(CheckArchiveRecord(r.data()));
        // Byte 56 lies outside the CRC, so its value may change without making the record invalid.
        for (int sent : {0x00, 0x0F, 0xFF}) {
            r[56] = uint8_t(sent);
            QVERIFY(CheckArchiveRecord(r.data()));
        }
        // A single flipped bit in any of bytes 0 to 53 must be caught. Each pass damages a fresh
        // copy, so the errors do not pile up.
        for (int i = 0; i < 54; ++i) {
            ArchiveRecord damaged = r;
            damaged[size_t(i)] ^= 0x01;
            QVERIFY2(!CheckArchiveRecord(damaged.data()), qPrintable(QString::number(i)));
        }
        // Both records are sealed correctly, so they are refused for their content: a number of
        // all ones, as erased flash would read, and a zero time.
        QVERIFY(!CheckArchiveRecord(record([](uint8_t* p) { le::put32(p, 0, 0xFFFFFFFF); }).data()));
        QVERIFY(!CheckArchiveRecord(record([](uint8_t* p) { le::put32(p, 19, 0); }).data()));
    }

    void columns_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // The byte is signed: 0xF6 is 246 - 256 = -10.
        QTest::newRow("temperature") << 45 << 1 << 0xF6u << 3 << "-10 °C";
        QTest::newRow("ubat") << 39 << 2 << 3712u << 2 << "3.71 V";
        QTest::newRow("session") << 43 << 2 << 7u << 4 << "  7 s";
        // The SIM word comes from bit 0x40 of byte 49, not from the flags byte, so it appears even
        // with no flag set.
        QTest::newRow("flags none") << 46 << 1 << 0u << 5 << "UseSIM1";
        // Eight set bits give seven words after UseSIM1, so one bit has no text.
        QTest::newRow("flags all") << 46 << 1 << 0xFFu << 5 << "UseSIM1 Serv1 Serv2 SMS1 SMS2 SMS3 rSMS USSD";
        QTest::newRow("errors GPS") << 49 << 1 << 0x02u << 7 << " GPS";
        // Every bit except 0x40, which selects the SIM and is no error; alone, as in the next row,
        // it leaves the cell empty.
        QTest::newRow("errors all words") << 49 << 1 << 0xBFu << 7 << " GSM GPS BT IMU SIM1 SIM2 Bat";
        QTest::newRow("errors SIM bit only") << 49 << 1 << 0x40u << 7 << "";
        // Bit 12 reports a charge change and bit 15 gives its direction, so 0x1000 is off, 0x9000
        // is on and 0x8000 alone says nothing.
        QTest::newRow("charge off") << 47 << 2 << 0x1000u << 6 << " ChargeOff";
        QTest::newRow("charge on") << 47 << 2 << 0x9000u << 6 << " ChargeOn";
        QTest::newRow("bit 15 alone") << 47 << 2 << 0x8000u << 6 << "";
        QTest::newRow("reason order") << 47 << 2 << 0x01C1u << 6 << " Interval Distance Velocity Time";
        // Fourteen bits are set but thirteen words appear, because bits 12 and 15 share one.
        QTest::newRow("reasons all") << 47 << 2 << 0xDBFFu << 6
                                     << " Interval Move Stop Key USB Course Distance Velocity Time Reset "
                                        "Temperature Separate ChargeOn";
        // The cell shows the total, then GLONASS in brackets: 0x35 is 5 GPS and 3 GLONASS, so 8
        // (3).
        QTest::newRow("satellites") << 18 << 1 << 0x35u << 13 << " 8 (3)";
        QTest::newRow("altitude") << 12 << 2 << 15u << 10 << "  15";
        QTest::newRow("altitude negative") << 12 << 2 << 0xFFFBu << 10 << "  -5";
        QTest::newRow("velocity") << 14 << 2 << 1234u << 11 << "123.4";
        QTest::newRow("course") << 16 << 2 << 5u << 12 << "0.5";
        QTest::newRow("csq1") << 23 << 1 << 200u << 14 << "200";
        // Two 16-bit halves written as one value: the low half 0x1A2B is the LAC and the high half
        // 0x00FF the CID, each in four lowercase hex digits.
        QTest::newRow("lac cid 1") << 27 << 4 << 0x00FF1A2Bu << 16 << "1a2b,00ff";
        QTest::newRow("sent both") << 56 << 1 << 0x00u << 20 << "1,2";
        QTest::newRow("sent 2") << 56 << 1 << 0x0Fu << 20 << "2";
        QTest::newRow("sent 1") << 56 << 1 << 0xF0u << 20 << "1";
        QTest::newRow("sent FF") << 56 << 1 << 0xFFu << 20 << "";
        // The sent byte is matched as a whole. 0x0E has the same zero high nibble as 0x0F, yet it
        // shows nothing instead of "2".
        QTest::newRow("sent 0E") << 56 << 1 << 0x0Eu << 20 << "";
        // Above the signed 32-bit maximum, so the number must be formatted as unsigned.
        QTest::newRow("record number") << 0 << 4 << 4000000000u << 0 << "4000000000";
    }
    void columns() {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(uint, value);
        QFETCH(int, column);
        QFETCH(QString, text);
        ArchiveRecord r = record();
        // Writes the value low byte first, after sealing. The CRC is stale from here on, which
        // does no harm because the formatter does not check it.
        for (int i = 0; i < width; ++i)
            r[size_t(offset + i)] = uint8_t(value >> (8 * i));
        const QStringList cells = FormatArchiveRow(r.data(), true, Language::Russian);
        QCOMPARE(cells.size(), 21);
        QCOMPARE(cells.at(column), text);
    }

    void conditionsEmptyTheirColumns() {
        // Bit 0x40 of byte 49 switches the SIM word, while 0x05 in the flags byte adds Serv1 and
        // SMS1.
        QStringList cells = row([](uint8_t* p) {
            p[49] = 0x40;
            p[46] = 0x05;
        });
        QCOMPARE(cells.at(5), QStringLiteral("UseSIM2 Serv1 SMS1"));
        cells = row([](uint8_t* p) {
            p[49] = 0x02;
            le::putf32(p, 4, 55.5f);
        });
        // The GPS error blanks everything from latitude to satellites, although a latitude was
        // written. Column 14 still shows its zero, so the blanking stops there.
        for (int c = 8; c <= 13; ++c)
            QCOMPARE(cells.at(c), QString());
        QCOMPARE(cells.at(14), QStringLiteral("0"));
        cells = row([](uint8_t* p) { p[49] = 0x10; });
        for (int c = 14; c <= 16; ++c)
            QCOMPARE(cells.at(c), QString());
        QCOMPARE(cells.at(17), QStringLiteral("0"));
        cells = row([](uint8_t* p) { p[49] = 0x20; });
        for (int c = 17; c <= 19; ++c)
            QCOMPARE(cells.at(c), QString());
        // No error bit is set and the SIM2 fields hold values, so the false argument alone empties
        // columns 17 to 19. The SIM1 cell shows the MNC padded to two digits.
        cells = row(
            [](uint8_t* p) {
                le::put16(p, 24, 250);
                p[26] = 1;
                le::put16(p, 32, 250);
                p[34] = 99;
            },
            false);
        QCOMPARE(cells.at(15), QStringLiteral("250,01"));
        for (int c = 17; c <= 19; ++c)
            QCOMPARE(cells.at(c), QString());
        cells = row([](uint8_t* p) {
            le::putf32(p, 4, 55.123456f);
            le::putf32(p, 8, -37.5f);
        });
        // The nearest float to 55.123456 prints as 55.123455 with six decimals; the cell shows
        // what is stored.
        QCOMPARE(cells.at(8), QStringLiteral("55.123455"));
        QCOMPARE(cells.at(9), QStringLiteral("-37.500000"));
        QVERIFY(!cells.at(1).isEmpty());
    }

    // Rows and the CSV carry the C library's printf texts: ties to even, negative zero signed.
    void printfRounding_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // 3.625 lies exactly between two results and goes to the even digit, 3.62. Rounding halves
        // up would give 3.63.
        QTest::newRow("ubat tie 3625 mV") << 2 << 3625.0 << "3.62 V";
        QTest::newRow("ubat 3635 mV, above the tie after x 0.001") << 2 << 3635.0 << "3.64 V";
        // 55.0078125 is exact in a float and ends in 5 at the seventh decimal, a true tie that
        // goes to the even 2.
        QTest::newRow("latitude, seven fractional bits") << 8 << 55.0078125 << "55.007812";
        QTest::newRow("latitude negative zero") << 8 << -0.0 << "-0.000000";
        QTest::newRow("longitude negative zero") << 9 << -0.0 << "-0.000000";
        QTest::newRow("longitude negative tie") << 9 << -37.0078125 << "-37.007812";
        // Printed in full with all 39 integer digits, so a short fixed buffer or exponent notation
        // would not do.
        QTest::newRow("latitude, the largest float") << 8 << double(std::numeric_limits<float>::max())
                                                     << "340282346638528859811704183484516925440.000000";
        QTest::newRow("longitude minus infinity") << 9 << -std::numeric_limits<double>::infinity() << "-inf";
    }
    void printfRounding() {
        QFETCH(int, column);
        QFETCH(double, value);
        QFETCH(QString, text);
        ArchiveTable table;
        table.records.push_back(record([&](uint8_t* p) {
            // The column picks which field is written, so one data table serves the voltage and
            // both coordinates.
            if (column == 2) le::put16(p, 39, uint16_t(value));
            if (column == 8) le::putf32(p, 4, float(value));
            if (column == 9) le::putf32(p, 8, float(value));
        }));
        QCOMPARE(table.rowTexts(0, Language::Russian).at(column), text);
        const QList<QByteArray> csvRow = archiveCsv(table, Language::English).split('\n').at(1).split(',');
        // A cell with a space is quoted, so the voltage gains quotes and the coordinates stay
        // bare.
        QCOMPARE(QString::fromLatin1(csvRow.at(column)), text.contains(' ') ? '"' + text + '"' : text);
    }

    // Every value a track point carries, against the bytes the test wrote.
    void gpxPointsCarryTheRecordsValues() {
        const ArchiveTable t = twoFixes();
        const TrackFile file = trackFile(TrackFormat::Gpx, t, {0, 1}, Language::Russian);
        QCOMPARE(file.points, 2);
        const QString gpx = QString::fromUtf8(file.bytes);
        // GPX time is UTC, marked Z, whatever the local zone: 1700000000 is 22:13:20. The JSON
        // test expects the same instant as 01:13:20+03:00 on the next day.
        QVERIFY2(
            gpx.contains(QStringLiteral(
                "<trkpt lat=\"55.750000\" lon=\"37.625000\"><ele>-12</ele><time>2023-11-14T22:13:20Z</time>"
                "<sat>10</sat><extensions><trovik:speed>56.7</trovik:speed><trovik:course>270.5</"
                "trovik:course>"
                "<trovik:record>1001</trovik:record></extensions></trkpt>")),
            qPrintable(gpx));
        QVERIFY2(
            gpx.contains(QStringLiteral(
                "<trkpt lat=\"55.500000\" lon=\"37.500000\"><ele>150</ele><time>2023-11-14T22:14:20Z</time>"
                "<sat>16</sat><extensions><trovik:speed>0.0</trovik:speed><trovik:course>359.9</"
                "trovik:course>"
                "<trovik:record>1002</trovik:record></extensions></trkpt>")),
            qPrintable(gpx));
    }

    void jsonCarriesTheRecordsValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second"); // invalid: the key is left out
        QTest::newRow("record") << "record" << QVariant(1001) << QVariant(1002);
        QTest::newRow("time") << "time" << QVariant("2023-11-15T01:13:20+03:00")
                              << QVariant("2023-11-15T01:14:20+03:00");
        QTest::newRow("latitude") << "latitude" << QVariant(55.75) << QVariant(55.5);
        QTest::newRow("longitude") << "longitude" << QVariant(37.625) << QVariant(37.5);
        QTest::newRow("altitude") << "altitude" << QVariant(-12) << QVariant(150);
        QTest::newRow("velocity") << "velocity" << QVariant(56.7) << QVariant(0);
        QTest::newRow("course") << "course" << QVariant(270.5) << QVariant(359.9);
        QTest::newRow("satellites") << "satellites" << QVariant(10) << QVariant(16);
        QTest::newRow("session") << "session_s" << QVariant(83) << QVariant(300);
        // JSON keeps all three decimals of the voltage, where the table cell rounds to two.
        QTest::newRow("battery") << "battery_v" << QVariant(3.712) << QVariant(4.095);
        QTest::newRow("temperature") << "temperature_c" << QVariant(-7) << QVariant(31);
        QTest::newRow("csq1") << "csq1" << QVariant(17) << QVariant(0);
        QTest::newRow("csq2") << "csq2" << QVariant(9) << QVariant();
        QTest::newRow("mcc1") << "mcc1" << QVariant(250) << QVariant(0);
        QTest::newRow("mnc1") << "mnc1" << QVariant(2) << QVariant(0);
        // Network codes are plain numbers here, not the hex text of the table.
        QTest::newRow("lac1") << "lac1" << QVariant(0x1A2B) << QVariant(0);
        QTest::newRow("cid1") << "cid1" << QVariant(0x3C4D) << QVariant(0);
        QTest::newRow("mcc2") << "mcc2" << QVariant(257) << QVariant();
        QTest::newRow("mnc2") << "mnc2" << QVariant(99) << QVariant();
        QTest::newRow("lac2") << "lac2" << QVariant(0x0102) << QVariant();
        QTest::newRow("cid2") << "cid2" << QVariant(0x0304) << QVariant();
        QTest::newRow("sent") << "sent" << QVariant(true) << QVariant(true);
        QTest::newRow("valid fix") << "valid_fix" << QVariant(true) << QVariant(true);
        // The error words come without the leading space that the table cell has.
        QTest::newRow("errors") << "errors" << QVariant("") << QVariant("SIM2");
    }
    void jsonCarriesTheRecordsValues() {
        QFETCH(QString, key);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        const QJsonArray records = QJsonDocument::fromJson(archiveJson(twoFixes(), {0, 1})).array();
        QCOMPARE(records.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QVariant expected = i == 0 ? first : second;
            const QJsonObject o = records.at(i).toObject();
            // An absent key is required, not a null or zero, so that a failed SIM2 cannot be taken
            // for real values.
            if (!expected.isValid()) {
                QVERIFY2(!o.contains(key), qPrintable(key));
                continue;
            }
            QVERIFY2(o.contains(key), qPrintable(key));
            QCOMPARE(o.value(key).toVariant(), expected);
        }
    }

    void sim2InUseFromTheSettings() {
        // Byte 299 decides: values 0x01 and 0x04 count as in use, 0 and 0x02 do not.
        uint8_t settings[505] = {};
        QVERIFY(!sim2InUse(settings));
        settings[299] = 0x02;
        QVERIFY(!sim2InUse(settings));
        settings[299] = 0x04;
        QVERIFY(sim2InUse(settings));
        settings[299] = 0x01;
        QVERIFY(sim2InUse(settings));
    }

    // A comma, space, tab or quote puts the cell in quotes, and an inner quote is doubled. A
    // semicolon or a degree sign does not, and an empty cell stays empty without quotes.
    void csvQuoting_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare") << "55.123456"
                              << "55.123456";
        QTest::newRow("comma") << "1,2"
                               << "\"1,2\"";
        QTest::newRow("space") << "  15"
                               << "\"  15\"";
        QTest::newRow("quote") << "a\"b"
                               << "\"a\"\"b\"";
        QTest::newRow("tab") << "a\tb"
                             << "\"a\tb\"";
        QTest::newRow("semicolon") << "a;b"
                                   << "a;b";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("degree") << "21°C"
                                << "21°C";
    }
    void csvQuoting() {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(csvCell(cell), written);
    }

    void csvTitlesAndEmptyRows() {
        ArchiveTable table;
        // Empty rows need no records behind them; each is written as 21 empty cells, that is 20
        // commas.
        table.emptyRows = 2;
        const QByteArray en = archiveCsv(table, Language::English);
        QVERIFY(
            en.startsWith("Record,Date/time,Ubat,Temp.,Session,Flags,\"Reason of record\",Errors,Lottitude,"
                          "Longitude,Altitude,Velocity,Course,SatView,CSQ1,\"Mcc,Mnc1\",\"LAC,CID1\",CSQ2,"
                          "\"Mcc,Mnc2\",\"LAC,CID2\",Sent\r\n"));
        // The leading line break makes sure that the first row has exactly 20 commas and no stray
        // cell before them.
        QVERIFY(en.endsWith("\r\n" + QByteArray(20, ',') + "\r\n" + QByteArray(20, ',') + "\r\n"));
        const QByteArray ru = archiveCsv(table, Language::Russian);
        // The Russian titles are written in a single-byte encoding, not UTF-8. The date title ends
        // with a space and is therefore quoted, unlike its English counterpart.
        QVERIFY(ru.startsWith("\xC7\xE0\xEF\xE8\xF1\xFC,\"\xC4\xE0\xF2\xE0/\xE2\xF0\xE5\xEC\xFF \",Ubat,"));
        QVERIFY(ru.contains(",\"\xCF\xF0\xE8\xF7\xE8\xED\xE0 \xE7\xE0\xEF\xE8\xF1\xE8\","));
    }
};

// Nothing here creates a window, so the tests run on a core application without a display.
QTEST_GUILESS_MAIN(TestArchiveRecord)
#include "test_archiverecord.moc"
