// SPDX-License-Identifier: GPL-3.0-or-later
// The exports write their texts straight into the file; each must be byte for byte what the
// table's texts and QJsonDocument write: times in any locale, every CSV cell, every JSON number.
#include "archive/archivejson.h"
#include "archive/jsonwriter.h"
#include "archive/trackexport.h"
#include "device/bytes.h"
#include "device/cp1251.h"
#include "device/timetext.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

void putFloat(ArchiveRecord& r, int offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    le::put32(r.data(), offset, bits);
}

// A small archive with the generator's damaged and odd records, plus records no tracker
// should write: a position that is no number, huge values, every flag and error bit.
const ArchiveTable& oddArchive() {
    static const ArchiveTable table = [] {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        link.tick();
        sim.setRecentRecords(makeRecentRecords(119, 2000));
        sim.setFlashBlocks(makeFlashArchive(100, 9));
        RecordingProgress progress;
        ArchiveTable t;
        downloadArchive(link, true, progress, t, Language::Russian);
        ArchiveRecord odd = t.records.front();
        putFloat(odd, archivefield::Latitude, std::numeric_limits<float>::quiet_NaN());
        t.records.push_back(odd);
        putFloat(odd, archivefield::Latitude, 3.0e38f);
        putFloat(odd, archivefield::Longitude, -1.0e-30f);
        odd[archivefield::Errors] = 0xFF & ~archivefield::GpsFailed;
        odd[archivefield::Flags] = 0x7F;
        le::put16(odd.data(), archivefield::Reasons, 0xFFFF);
        le::put16(odd.data(), archivefield::Battery, 65535);
        le::put16(odd.data(), archivefield::Session, 65535);
        odd[archivefield::Temperature] = 0x80;
        odd[archivefield::Sent] = 0x0F;
        t.records.push_back(odd);
        le::put32(odd.data(), archivefield::Time, 0xFFFFFFFF);
        odd[archivefield::Errors] = archivefield::GpsFailed;
        t.records.push_back(odd);
        t.emptyRows = 5;
        return t;
    }();
    return table;
}

// The CSV as the table's texts make it: FormatArchiveRow, csvCell, Windows-1251.
QByteArray csvOfRowTexts(const ArchiveTable& table, const std::vector<int>& rows, Language language) {
    QByteArray out;
    const auto line = [&out](const QStringList& cells) {
        QStringList quoted;
        for (const QString& cell : cells)
            quoted << csvCell(cell);
        out += toCp1251(quoted.join(QLatin1Char(','))) + "\r\n";
    };
    line(archiveTitles(language));
    for (const int row : rows)
        line(table.rowTexts(row, language));
    return out;
}

// Each object a line, as QJsonDocument writes what it reads from it.
void compareWithQtJson(const QByteArray& lines) {
    for (QByteArray line : lines.split('\n')) {
        if (line.endsWith(',')) line.chop(1);
        if (!line.startsWith('{')) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.toJson(QJsonDocument::Compact), line);
    }
}

} // namespace

class TestExportTexts : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qputenv("TZ", "MSK-3"); }

    // Times as QLocale writes them in locales of either clock, and the pattern is used for the
    // common ones (else every time would go through QLocale).
    void timesAsQLocaleWritesThem_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("byPattern");
        QTest::newRow("ru_RU") << "ru_RU" << true;
        QTest::newRow("en_US") << "en_US" << true;
        QTest::newRow("en_GB") << "en_GB" << true;
        QTest::newRow("de_DE") << "de_DE" << true;
        QTest::newRow("C") << "C" << true;
        QTest::newRow("ko_KR") << "ko_KR" << false;
        QTest::newRow("ar_EG") << "ar_EG" << false;
    }
    void timesAsQLocaleWritesThem() {
        QFETCH(QString, locale);
        QFETCH(bool, byPattern);
        const TimeTextFormats formats{QLocale(locale)};
        DeviceTimeText texts(formats);
        if (byPattern) QVERIFY(texts.patternUsed());
        for (uint32_t t = 0; t < 4000000000u; t += 2999993u + (t % 7) * 3601u) {
            const uint32_t shown = t - uint32_t(StandardTimeOffset());
            const QString expected =
                formats.locale.toString(QDate(1970, 1, 1).addDays(shown / 86400), formats.date) +
                QLatin1Char(' ') +
                formats.locale.toString(QTime(0, 0).addSecs(int(shown % 86400)), formats.time);
            QCOMPARE(texts.text(t), expected);
        }
    }

    // Every CSV byte is the table's text of the cell, in any row order, empty rows included.
    void csvIsTheTablesTexts_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("ru") << Language::Russian;
        QTest::newRow("en") << Language::English;
    }
    void csvIsTheTablesTexts() {
        QFETCH(Language, language);
        const ArchiveTable& t = oddArchive();
        std::vector<int> rows(size_t(t.rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        QCOMPARE(archiveCsv(t, language), csvOfRowTexts(t, rows, language));
        std::reverse(rows.begin(), rows.end());
        QCOMPARE(archiveCsv(t, rows, language), csvOfRowTexts(t, rows, language));
        ArchiveTable noSim2 = t;
        noSim2.sim2InUse = false;
        QCOMPARE(archiveCsv(noSim2, rows, language), csvOfRowTexts(noSim2, rows, language));
    }

    // Numbers as QJsonDocument writes a double: its shortest form, exponents where Qt uses them.
    void numbersAsQtWritesThem() {
        std::vector<double> values = {
            0.0,   -0.0,      1,       -1,       4.05,         12,       120,
            1e5,   1e6,       1234567, 0.5,      0.001,        0.0001,   1e-5,
            1e-7,  55.757812, -37.5,   1e15,     1e16,         1e17,     9007199254740993.0,
            1e300, -1e-300,   3.0e38,  4.9e-324, std::nan(""), INFINITY, -INFINITY};
        QRandomGenerator random(7);
        for (int i = 0; i < 20000; ++i)
            values.push_back(std::ldexp(random.generateDouble() - 0.5, int(random.bounded(-80, 80))));
        for (int i = 0; i < 2000; ++i)
            values.push_back(double(random.bounded(-100000, 100000)) / 10);
        for (const double v : values) {
            std::string mine;
            json::appendNumber(mine, v);
            QByteArray qt = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
            qt = qt.mid(1, qt.size() - 2);
            QCOMPARE(QByteArray::fromStdString(mine), qt);
        }
    }

    void stringsAsQtWritesThem() {
        for (const QString& s :
             {QString(), QStringLiteral("UseSIM1 Serv1"), QStringLiteral("a\"b\\c"),
              QStringLiteral("tab\there\nline\x01"), QStringLiteral("Записи 1–2"), QStringLiteral("\x7f")}) {
            std::string mine;
            json::appendString(mine, s);
            QByteArray qt = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
            QCOMPARE(QByteArray::fromStdString(mine), qt.mid(1, qt.size() - 2));
        }
    }

    // The JSON and GeoJSON exports are what QJsonDocument writes of the same values.
    void jsonIsQtsCompactForm() {
        const ArchiveTable& t = oddArchive();
        std::vector<int> rows(size_t(t.rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        compareWithQtJson(archiveJson(t, rows));
        ArchiveTable noSim2 = t;
        noSim2.sim2InUse = false;
        compareWithQtJson(archiveJson(noSim2, rows));
        const QByteArray geo = trackFile(TrackFormat::GeoJson, t, rows, Language::Russian).bytes;
        QCOMPARE(QJsonDocument::fromJson(geo).toJson(QJsonDocument::Compact), geo);
    }

    // One object used for record after record, as the exports use it: keys set in the last
    // record's order, set twice, removed, in another order, or a shorter text after a longer
    // one, each written as QJsonObject writes that record alone.
    void reusedObjectWritesEachRecordAlone() {
        struct Step {
            const char* key;
            const char* text; // null: remove the key
        };
        const std::vector<std::vector<Step>> records = {
            {{"b", "a long text of more than fifteen letters"}, {"a", "2"}, {"c", "3"}},
            {{"b", "4"}, {"a", "5"}, {"c", "6"}},
            {{"b", "7"}, {"b", "8"}, {"a", "9"}, {"c", "10"}},
            {{"b", "11"}, {"a", "12"}, {"c", "13"}, {"a", nullptr}},
            {{"c", "14"}, {"a", "15"}},
            {{"b", "16"}, {"a", "17"}, {"c", "18"}, {"d", "19"}},
            {{"b", "20"}, {"a", "21"}, {"c", "22"}, {"d", "23"}},
        };
        json::Object o;
        for (const auto& record : records) {
            o.clear();
            QJsonObject expected;
            for (const Step& step : record) {
                if (step.text) {
                    o.setText(step.key, step.text);
                    expected.insert(QLatin1String(step.key), QLatin1String(step.text));
                } else {
                    o.remove(step.key);
                    expected.remove(QLatin1String(step.key));
                }
            }
            std::string written;
            o.writeTo(written);
            QCOMPARE(QByteArray::fromStdString(written),
                     QJsonDocument(expected).toJson(QJsonDocument::Compact));
        }
    }
};

QTEST_GUILESS_MAIN(TestExportTexts)
#include "test_exporttexts.moc"
