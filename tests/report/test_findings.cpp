// SPDX-License-Identifier: GPL-3.0-or-later
// The findings: the simulated archive's known story, and small hand-made archives.
#include "archive/archivevalues.h"
#include "device/bytes.h"
#include "report/findingtext.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Checks what findInArchive works out from an archive and how findingTexts puts it into Russian
// and English. Records come from two sources: tableOf cuts simulated flash blocks into records,
// while session builds them by hand, with voltages and times whose findings can be worked out on
// paper. The damaged-record test analyses the same sound sessions twice, alone and mixed with the
// output of damaged, and wants equal findings. The expected figures rest on the hourly step, the
// voltage slopes and hourlySettings together, so changing one means working the others out again.
constexpr uint32_t Start = 1765000000;

// Walks each block slot by slot and keeps only the slots that pass CheckArchiveRecord, so row
// numbers in the table run on without gaps and don't match slot positions in the flash.
ArchiveTable tableOf(const std::vector<SimBlock>& blocks) {
    ArchiveTable t;
    for (const SimBlock& block : blocks)
        for (int slot = 0; slot < ArchiveSlotsPerBlock; ++slot) {
            ArchiveRecord r;
            std::copy_n(block.begin() + slot * ArchiveRecordSize, ArchiveRecordSize, r.begin());
            if (CheckArchiveRecord(r.data())) t.records.push_back(r);
        }
    return t;
}

// Counts up from 0 over the stored records only, ignoring emptyRows. A table with empty rows needs
// its list built from rowCount() instead, as damagedRecordsLeftOut does.
std::vector<int> everyRow(const ArchiveTable& t) {
    std::vector<int> rows(t.records.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// A plain session: delivered, a fix, SIM1 at a good signal, 15 °C, no failure.
ArchiveRecord session(uint32_t number, uint32_t time, double volts) {
    // The number also serves as the third argument, so equal arguments ask for the same session
    // again.
    SimRecord s = makeSimRecord(number, time, number);
    ArchiveRecord r;
    std::copy(s.begin(), s.end(), r.begin());
    uint8_t* p = r.data();
    le::putf32(p, archivefield::Latitude, 55.7f);
    le::putf32(p, archivefield::Longitude, 37.6f);
    // The field holds whole millivolts. Rounding matters because a value such as 3.798 may lie
    // just below its decimal form in binary, and a plain cast could then store 3797.
    le::put16(p, archivefield::Battery, uint16_t(std::lround(volts * 1000)));
    p[archivefield::Temperature] = 15;
    p[archivefield::Errors] = 0;
    p[archivefield::Sim1 + archivefield::SimCsq] = 22;
    // Sealing has to follow the field changes above, or the record would fail its check. The sent
    // mark is written after it, and the record still has to count as sound, so the checksum can't
    // depend on that byte.
    sealArchiveRecord(p);
    p[archivefield::Sent] = archivefield::SentToBoth;
    return r;
}

// A record as a flash may hold it damaged: a byte changed after its CRC was made (a battery of
// 65.47 V, -128 °C, a time in 2102), bytes of no record at all, or a right CRC over a time of 0.
ArchiveRecord damaged(const QString& kind, const ArchiveRecord& sound, QRandomGenerator& random) {
    // Works on a copy, so the caller can store the sound record and its damaged twin side by side.
    // The byte changes are left unsealed on purpose: the old checksum is what gives them away.
    ArchiveRecord r = sound;
    uint8_t* p = r.data();
    if (kind == "battery") le::put16(p, archivefield::Battery, 65470);
    // Read as a signed byte, 0x80 is -128; taken as data it would drag the minimum temperature
    // down.
    if (kind == "temperature") p[archivefield::Temperature] = 0x80;
    if (kind == "time") le::put32(p, archivefield::Time, 4180000000u);
    if (kind == "random") {
        for (uint8_t& byte : r)
            byte = uint8_t(random.bounded(256));
        le::put32(p, archivefield::RecordNo, random.bounded(1u << 30)); // not an erased slot
    }
    if (kind == "no time") {
        le::put32(p, archivefield::Time, 0);
        // Sealed again, so the checksum is right and only the zero time can disqualify the record.
        sealArchiveRecord(p);
    }
    return r;
}

// Starts from the simulator's default settings and changes just the schedule. The findings read
// mode 2 with period 1 as 3600 seconds, which smallArchives checks.
SettingsRecord hourlySettings() {
    SettingsRecord s;
    const auto bytes = defaultSimSettings();
    std::copy(bytes.begin(), bytes.end(), s.data());
    s.data()[field::ScheduleMode] = 2;
    s.data()[field::SchedulePeriod] = 1;
    return s;
}

} // namespace

// Qt Test runs the private slots one by one. A slot with a _data partner runs once for each row
// that partner adds, and a failed QVERIFY or QCOMPARE ends the run for that row.
class TestFindings : public QObject {
    Q_OBJECT
  private slots:
    // Batteries replaced every 13 to 27 days; sends fail where the signal is weak.
    void simulatedStory() {
        const ArchiveTable t = tableOf(makeFlashArchive(400));
        const std::vector<int> rows = everyRow(t);
        SettingsRecord settings;
        const auto bytes = defaultSimSettings();
        std::copy(bytes.begin(), bytes.end(), settings.data());
        const ArchiveFindings f = findInArchive(t, rows, &settings);

        // Every replacement is the session the tracker made on restarting with a fresh battery,
        // before its receiver's first fix (it reports 0,0 then).
        int restarts = 0;
        for (const ArchiveRecord& r : t.records)
            restarts += latitude(r.data()) == 0 && longitude(r.data()) == 0;
        // The service under way when the archive begins has no restart of its own, hence the minus
        // one: five services mean four restarts.
        QCOMPARE(int(f.batteries.size()) - 1, restarts);
        for (const BatteryService& b : f.batteries)
            if (b.fittedSeen)
                QVERIFY(std::any_of(t.records.begin(), t.records.end(), [&](const ArchiveRecord& r) {
                    return recordTime(r.data()) == b.from && latitude(r.data()) == 0;
                }));
        QVERIFY(f.batteries.size() >= 5);
        int whole = 0;
        for (const BatteryService& b : f.batteries) {
            // A service cut off by either end of the archive has an unknown length or an unknown
            // start or end voltage, so only those seen from fitting to replacement are held to the
            // limits below.
            if (!b.fittedSeen || !b.replaced) continue;
            ++whole;
            QVERIFY2(b.days() >= 13 && b.days() <= 27, qPrintable(QString::number(b.days())));
            QVERIFY(b.startVolts > 4.0 && b.endVolts < 3.75);
        }
        QVERIFY(whole >= 4);
        QVERIFY(f.daysLeft && f.daysLeftFromHistory);
        // Days already used plus days predicted must not exceed 27, the longest service the
        // simulated story allows.
        QVERIFY(f.batteries.back().days() + *f.daysLeft <= 27);

        const auto& weak = f.byBand[size_t(SignalBand::Weak)];
        const auto& excellent = f.byBand[size_t(SignalBand::Excellent)];
        QVERIFY(weak.sessions > 20 && excellent.sessions > 1000);
        QVERIFY2(weak.percent() < 70 && excellent.percent() > 95,
                 qPrintable(QStringLiteral("%1 %2").arg(weak.percent()).arg(excellent.percent())));
        // Both SIMs together must account for every session, so none is dropped or counted twice.
        QCOMPARE(f.bySim[0].sessions + f.bySim[1].sessions, f.summary.records);
        QCOMPARE(f.bySim[0].sent + f.bySim[1].sent, f.summary.sent);
        // Multiplying before dividing keeps the integer share right: 1000 records give a floor of
        // 800, while 8 / 10 alone would be 0. The upper bound is strict because the restart
        // sessions report no position.
        QVERIFY(f.withFix > f.summary.records * 8 / 10 && f.withFix < f.summary.records);
        // Sessions every half hour, the schedule every 6 hours: no silence.
        QVERIFY(f.periodFromSettings);
        // The period comes from the schedule in the settings, not from the half-hour spacing of
        // the records.
        QCOMPARE(f.periodSeconds, 6 * 3600);
        QVERIFY(f.silences.empty());
        QVERIFY(f.rangeKnown);
        QCOMPARE(f.rangeLow, -20);
        QCOMPARE(f.rangeHigh, 60);
        QCOMPARE(f.summary.temperatureMin, summarizeArchive(t, rows).temperatureMin);
        QVERIFY(!f.summary.errors.empty());
        for (const Language l : {Language::Russian, Language::English}) {
            const FindingTexts texts = findingTexts(f, l);
            QCOMPARE(texts.batteries.size(), qsizetype(f.batteries.size() + 1));
            QVERIFY(texts.overview.join(' ').contains(summaryShare(f.summary.sent, f.summary.records, l)));
        }
    }

    // Records that fail their check stay in the table but are no data: the summary and every
    // finding are those of the sound records alone, and say how many were left out.
    void damagedRecordsLeftOut_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("every"); // one damaged record after every this many sound ones
        QTest::newRow("battery byte changed") << "battery" << 5;
        QTest::newRow("temperature byte changed") << "temperature" << 7;
        QTest::newRow("time byte changed") << "time" << 3;
        QTest::newRow("random bytes") << "random" << 1;
        QTest::newRow("a right checksum over no time") << "no time" << 11;
        QTest::newRow("nothing sound") << "random" << 0;
    }
    void damagedRecordsLeftOut() {
        QFETCH(QString, kind);
        QFETCH(int, every);
        // The fixed seed makes the random bytes the same on each run, so a failure can be
        // repeated.
        QRandomGenerator random(40);
        ArchiveTable sound, mixed;
        uint32_t time = Start;
        for (uint32_t n = 1; n <= 96; ++n, time += 3600) {
            // The voltage falls from 3.798 V to 3.704 V over the first 48 sessions, then jumps to
            // 4.15 V at session 49. That gives the findings a battery change that damaged records
            // could hide or multiply.
            const ArchiveRecord r = session(n, time, n <= 48 ? 3.80 - n * 0.002 : 4.15 - (n - 49) * 0.004);
            if (every > 0) {
                sound.records.push_back(r);
                mixed.records.push_back(r);
            }
            // Testing for 0 first keeps the remainder from dividing by zero. With 0 each session
            // is added only in its damaged form and the sound table stays empty; with 11 the
            // damaged ones follow sessions 11, 22 and so on to 88, eight in all, the fewest of the
            // rows and the reason for the limit of 8 below.
            if (every == 0 || n % uint32_t(every) == 0) mixed.records.push_back(damaged(kind, r, random));
        }
        // Empty rows hold no record, so they must not raise the count of records left out, which
        // is taken from the two record lists alone.
        mixed.emptyRows = 17;
        const int leftOut = int(mixed.records.size() - sound.records.size());
        QVERIFY(leftOut >= 8);
        // Proves the premise before the findings are compared: a damaged record that happened to
        // pass its check would rightly count as data and make the comparison meaningless.
        for (const ArchiveRecord& r : mixed.records)
            if (std::find(sound.records.begin(), sound.records.end(), r) == sound.records.end())
                QVERIFY(!CheckArchiveRecord(r.data()));

        std::vector<int> rows(size_t(mixed.rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        const SettingsRecord settings = hourlySettings();
        const ArchiveFindings f = findInArchive(mixed, rows, &settings);
        // Both analyses get the same settings, so a difference can only come from the extra
        // records and rows.
        const ArchiveFindings expected = findInArchive(sound, everyRow(sound), &settings);
        QCOMPARE(f.summary.leftOut, leftOut);
        QCOMPARE(expected.summary.leftOut, 0);
        QCOMPARE(summarizeArchive(mixed, rows).leftOut, leftOut);
        const ArchiveSummary &a = f.summary, &b = expected.summary;
        QCOMPARE(a.records, b.records);
        QCOMPARE(a.sent, b.sent);
        QCOMPARE(a.firstTime, b.firstTime);
        QCOMPARE(a.lastTime, b.lastTime);
        QCOMPARE(a.batteryMax, b.batteryMax);
        QCOMPARE(a.batteryMin, b.batteryMin);
        QCOMPARE(a.batteryLast, b.batteryLast);
        QCOMPARE(a.temperatureMin, b.temperatureMin);
        QCOMPARE(a.temperatureMax, b.temperatureMax);
        QCOMPARE(a.errors, b.errors);
        QCOMPARE(f.batteries.size(), expected.batteries.size());
        QCOMPARE(f.withFix, expected.withFix);
        QCOMPARE(f.bySim[0].sessions + f.bySim[1].sessions, b.records);

        // The same sentences, and one more that says how many were left out and why.
        const QString said[2] = {
            QStringLiteral("Записей не учтено в выводах и на рисунках: %1 (неверна контрольная сумма или нет "
                           "времени).")
                .arg(leftOut),
            QStringLiteral("Records left out of the findings and the pictures: %1 (checksum wrong or time "
                           "missing).")
                .arg(leftOut)};
        for (const Language l : {Language::Russian, Language::English}) {
            const FindingTexts texts = findingTexts(f, l), sure = findingTexts(expected, l);
            QStringList overview = sure.overview;
            // The sound table is empty here and its text speaks of no record at all, while the
            // mixed one has records but no sound one. The expected sentence is therefore replaced,
            // not taken over.
            if (every == 0) {
                overview = QStringList{isEnglish(l) ? "The archive holds no sound record: no findings."
                                                    : "В архиве нет ни одной целой записи: выводов нет."};
                QVERIFY(texts.batteries.isEmpty());
            }
            // The count comes second, after the opening sentence; in a list of one sentence that
            // means at the end. The bool picks the language: false is 0, Russian, and true is 1,
            // English.
            overview.insert(1, said[isEnglish(l)]);
            QCOMPARE(texts.overview, overview);
            QCOMPARE(texts.batteries, sure.batteries);
        }
    }

    void smallArchives_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("one battery change") << "battery";
        QTest::newRow("one silence") << "silence";
        QTest::newRow("no fix at all") << "nofix";
        QTest::newRow("empty archive") << "empty";
    }
    void smallArchives() {
        QFETCH(QString, kind);
        ArchiveTable t;
        // Declared outside the loops so that the second battery's sessions carry on the hourly
        // step, leaving no silence at the change.
        uint32_t time = Start;
        // Two days of hourly sessions on a battery running down, then (battery) two on a fresh one.
        for (uint32_t n = 1; n <= 48 && kind != "empty"; ++n, time += 3600) {
            // The extra five hours add to the usual one, so sessions 19 and 20 lie six hours
            // apart.
            if (kind == "silence" && n == 20) time += 5 * 3600;
            t.records.push_back(session(n, time, 3.80 - n * 0.002));
        }
        if (kind == "battery")
            for (uint32_t n = 49; n <= 96; ++n, time += 3600)
                t.records.push_back(session(n, time, 4.15 - (n - 49) * 0.004));
        if (kind == "nofix")
            for (ArchiveRecord& r : t.records) {
                // The coordinates stay at 55.7 and 37.6, yet withFix must come out as 0: the
                // failure bit alone has to rule a position out.
                r[archivefield::Errors] |= archivefield::GpsFailed;
                sealArchiveRecord(r.data());
            }
        const SettingsRecord settings = hourlySettings();
        const ArchiveFindings f = findInArchive(t, everyRow(t), &settings);
        const QString en = findingTexts(f, Language::English).overview.join('\n');
        const QString ru = findingTexts(f, Language::Russian).overview.join('\n');
        if (kind == "empty") {
            QCOMPARE(f.summary.records, 0);
            QVERIFY(f.batteries.empty() && f.silences.empty());
            QCOMPARE(en, QStringLiteral("The archive holds no record: no findings."));
            QCOMPARE(ru, QStringLiteral("В архиве нет ни одной записи: выводов нет."));
            return;
        }
        QCOMPARE(f.periodSeconds, 3600);
        // Each session is at 15 °C, inside the range, so no time may be counted below or above it.
        QCOMPARE(f.secondsBelow + f.secondsAbove, 0);
        if (kind == "battery") {
            QCOMPARE(int(f.batteries.size()), 2);
            QVERIFY(!f.batteries[0].fittedSeen && f.batteries[0].replaced);
            QVERIFY(f.batteries[1].fittedSeen && !f.batteries[1].replaced);
            // Forty-eight hourly sessions span 47 hours from first to last, not 48.
            QCOMPARE(f.batteries[0].days(), 47 / 24.0);
            QCOMPARE(f.batteries[1].startVolts, 4.15);
            // No whole service to go by: its own slope, 0.096 V a day, from 3.962 V to 3.5 V.
            QVERIFY(f.daysLeft && !f.daysLeftFromHistory);
            // The slope is 0.004 V an hour over 24 hours, and session 96 stands at 4.15 - 47 *
            // 0.004 = 3.962 V. The 0.462 V left above 3.5 V lasts about 4.81 days, which the text
            // rounds to 4.8.
            QVERIFY(qAbs(*f.daysLeft - 0.462 / 0.096) < 0.05);
            const QStringList texts = findingTexts(f, Language::English).batteries;
            QVERIFY(texts.last().contains("about 4.8 days left until 3.50 V"));
        } else {
            QCOMPARE(int(f.batteries.size()), 1);
        }
        if (kind == "silence") {
            QCOMPARE(int(f.silences.size()), 1);
            // The silence runs from the last session before the gap to the first one after it. Six
            // hours exceed twice the one-hour period; the ordinary one-hour steps don't.
            QCOMPARE(f.silences[0].to - f.silences[0].from, 6u * 3600);
            QVERIFY(en.contains("Silences longer than twice the schedule's period (1.0 h): 1, 6.0 h in all"));
            QVERIFY(ru.contains("Молчаний дольше двойного периода расписания (1.0 ч): 1, всего 6.0 ч"));
        } else {
            QVERIFY(f.silences.empty());
            QVERIFY(en.contains("No silence longer than twice the schedule's period (1.0 h)."));
        }
        const int records = int(t.records.size());
        QCOMPARE(f.withFix, kind == "nofix" ? 0 : records);
        // The inner arg fills both places of %1 with the same count, so 48 records read as 48 of
        // 48.
        QVERIFY(en.contains(QStringLiteral("Sessions with a valid fix: %1")
                                .arg(kind == "nofix" ? QStringLiteral("0.0% (0 of %1)").arg(records)
                                                     : QStringLiteral("100.0% (%1 of %1)").arg(records))));
        QVERIFY(ru.contains(QStringLiteral("Сеансов с верными координатами: ")));
        if (kind == "nofix")
            QVERIFY(en.contains("GPS " + QString::number(records)));
        else
            QVERIFY(en.contains("The records note no failure."));
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFindings)
#include "test_findings.moc"
