// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptrecords.h"
#include "language/uilanguage.h"
#include "settings/provisioning.h"
#include "settings/provisionreport.h"
#include "settings/settingsset.h"
#include "sim/simdata.h"
#include "smalldisk.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace field;

namespace {

// The technician and the report file of a test line: stops once `units` units are reported.
struct LineIo : ProvisionIo {
    // Must be set before the run, because record() appends a line here for each unit.
    QString reportPath;
    // While this stays 0, keepGoing() is false from the start, so a test must set it to the length
    // of its line.
    int units = 0;
    // Matches the password that templateRecord() and makeSimLine() are given in the three-unit
    // test, so a unit set to "9999" refuses it.
    QString linePassword = "1234";
    int passwordsAsked = 0, passwordsNotAccepted = 0;
    QStringList said;
    std::vector<UnitOutcome> outcomes;

    void say(const QString& text) override { said << text; }
    std::optional<QString> password() override {
        ++passwordsAsked;
        return linePassword;
    }
    void passwordNotAccepted() override { ++passwordsNotAccepted; }
    // The outcome is stored before the append, so a unit counts towards keepGoing() even when its
    // report line cannot be written. The append's own result goes back to the runner.
    Result<> record(const UnitOutcome& outcome) override {
        outcomes.push_back(outcome);
        return appendProvisionReport(reportPath, outcome, Language::English);
    }
    // Counts recorded outcomes, failed ones included: with units = 3 it turns false after the
    // third record(), however those units ended.
    bool keepGoing() override { return int(outcomes.size()) < units; }
    // A short sleep keeps a waiting loop from spinning without slowing the test noticeably.
    void pause() override { QThread::msleep(2); }
};

// Simulator defaults with another server host, so writing this template changes server1.host even
// for a unit whose row does not name it.
SettingsRecord templateRecord() {
    SettingsRecord r;
    r.replace(defaultSimSettings("1234").data(), SettingsRecord::Size);
    r.setText(Server1Host, HostWidth, "provision.example.org");
    return r;
}

} // namespace

// Qt Test runs each private slot, once per row where a slot of the same name ending in _data
// supplies rows. The temporary directory is shared by all of them, so each report needs its own
// file name: a fixed one here, the row's tag elsewhere.
class TestProvisioning : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:

    // One run meets three endings: unit 1 is written, unit 2 refuses the password and unit 3
    // disappears during the write. A failure must not stop the line, hence three units with two
    // failed.
    void aLineOfThreeWithAWrongPasswordAndAnUnplugMidWrite() {
        // Kept after setLine() as the state before the run; the checks below compare the
        // simulator's units with it.
        std::vector<SimUnit> line = makeSimLine(3, defaultSimSettings("1234"));
        // Five characters are the four digits and the terminating NUL. This has to happen before
        // setLine() hands the line to the simulator.
        std::copy_n("9999", 5,
                    line[1].settings.begin() + ControlPassword); // a password the line does not know
        line[2].vanishAtExchange = 3;                            // clock, start, read, then the write
        SimTracker sim;
        sim.setLine(line, 30, 30);
        DeviceLink link(sim);

        UnitsFile units(Language::English);
        // Row 1 finds its unit by IMEI with device_id blank, the other two by device ID with imei
        // blank. The quoted APN contains a comma, and the line ends mix CR LF and LF. The trailing
        // commas keep four cells in each row, since a short row is refused.
        const QByteArray csv = "imei,device_id,server1.port,sim2.apn\r\n" + QByteArray::number(line[0].imei) +
                               ",,30000,\"internet,unit0\"\r\n" + ",10302,30001,\n" + ",10303,30002,\n";
        const Result<> parsed = units.parse(csv);
        QVERIFY2(parsed, qPrintable(parsed.reason()));
        LineIo io;
        io.reportPath = dir.filePath("REPORT.csv");
        io.units = 3;
        // The plan holds a pointer to the units file, so `units` has to outlive the run. The first
        // false means that a unit without a row is not refused for that.
        const ProvisionPlan plan{templateRecord(), &units, false, false, Language::English};
        const ProvisionSummary summary = runProvisioning(link, plan, io);
        QCOMPARE(summary.units, 3);
        QCOMPARE(summary.failed, 2);
        QVERIFY(!summary.reportFailed);

        // What each unit holds now.
        SettingsEdit expected(templateRecord(), 1016, Language::English);
        // Builds the expected record from the same template and the values of row 1. 1016 is
        // firmware 10.16, that is major * 100 + minor. The APN needs no quotes here, as its comma
        // is part of the assigned text.
        QVERIFY(expected.assign("server1.port=30000"));
        QVERIFY(expected.assign("sim2.apn=internet,unit0"));
        SettingsRecord unit0 = expected.confirmed();
        std::copy_n(line[0].settings.begin() + BleOwnAddress, 6, unit0.data() + BleOwnAddress); // its own
        QCOMPARE(sim.line()[0].settings, unit0.bytes());
        QVERIFY(sim.line()[0].settings != templateRecord().bytes());
        // Neither failure may leave a partial change: the refused password and the loss during the
        // write both keep the old bytes.
        QCOMPARE(sim.line()[1].settings, line[1].settings);
        QCOMPARE(sim.line()[2].settings, line[2].settings);

        // The report: the column names, then one line per unit as it ended.
        QFile report(io.reportPath);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = report.readAll().split('\n');
        QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last line end
        // Splitting at LF leaves the CR of each CR LF line end in place, so it belongs to the
        // expected text.
        QCOMPARE(lines[0], "time,device_id,imei,firmware,result,changed_keys,message\r");
        // Parses one report line back through the CSV reader, so quoting is undone before cells
        // are compared. Cell 0 is the time, which varies between runs and is skipped by mid(1).
        const auto cells = [&](int i) { return csvRows(QString::fromUtf8(lines[i])).front(); };
        // Changed keys are joined by spaces. phone1.number is listed although the units file does
        // not name it, because the template's value differs from what this unit held.
        QCOMPARE(cells(1).mid(1, 6), (QStringList{"10301", QString::number(line[0].imei), "10.16", "ok",
                                                  "server1.host server1.port phone1.number sim2.apn", ""}));
        // A failed unit has an empty changed_keys cell and its reason in the message cell.
        QCOMPARE(cells(2).mid(1), (QStringList{"10302", QString::number(line[1].imei), "10.16", "failed", "",
                                               "Incorrect password!"}));
        QCOMPARE(cells(3).mid(1), (QStringList{"10303", QString::number(line[2].imei), "10.16", "failed", "",
                                               "the tracker was lost during the write"}));
        QVERIFY(QDateTime::fromString(cells(1)[0], Qt::ISODate).isValid());
        QVERIFY(io.said.contains("Unplug the tracker."));
        QVERIFY(io.said.contains("Plug in the next tracker."));
        // The wrong password is not kept for the units after it.
        QCOMPARE(io.passwordsNotAccepted, 1);
    }

    // The line writes the template as it is, with only the unit's own values changed: what the
    // editor cannot show, and every value the units file does not name, reaches the unit unchanged.
    void theTemplateIsWrittenAsItIs_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<bool>("unitRow");
        for (const KeptCase& c : keptCases(20)) {
            // The explicit length matters: a record is binary and may hold zero bytes, at which a
            // plain C string would end.
            const QByteArray bytes(reinterpret_cast<const char*>(c.record.data()), SettingsRecord::Size);
            QTest::newRow(qPrintable(c.name)) << int(c.version) << bytes << false;
            QTest::newRow(qPrintable(c.name + ", with a unit's row")) << int(c.version) << bytes << true;
        }
    }
    void theTemplateIsWrittenAsItIs() {
        QFETCH(int, version);
        QFETCH(QByteArray, templateBytes);
        QFETCH(bool, unitRow);
        SimOptions options;
        // Splits the combined version back into its parts: 1016 gives major 10 and minor 16.
        options.fwMajor = uint8_t(version / 100);
        options.fwMinor = uint8_t(version % 100);
        SimTracker sim(options);
        const std::vector<SimUnit> line = makeSimLine(1, defaultSimSettings());
        sim.setLine(line, 30, 30);
        DeviceLink link(sim);
        UnitsFile units(Language::English);
        // Gives unit 10301 a single value of its own. The file is parsed for each case, but the
        // plan receives it just when unitRow is set and a null pointer otherwise.
        QVERIFY(units.parse("device_id,service.led\n10301,1\n"));
        SettingsRecord templ;
        templ.replace(reinterpret_cast<const uint8_t*>(templateBytes.constData()), SettingsRecord::Size);
        LineIo io;
        io.reportPath = dir.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
        io.units = 1;
        const ProvisionSummary summary =
            runProvisioning(link, {templ, unitRow ? &units : nullptr, false, true, Language::English}, io);
        QCOMPARE(summary.units, 1);
        QCOMPARE(summary.failed, 0);
        SettingsRecord expected = templ;
        // The one byte that service.led in the unit's row may change against the template.
        if (unitRow) expected.setU8(LedIndication, 1);
        // The unit keeps its own Bluetooth address, and what an older firmware is not sent.
        std::copy_n(line[0].settings.begin() + BleOwnAddress, 6, expected.data() + BleOwnAddress);
        // Bytes from the write length onwards are not sent to this firmware, so the unit's old
        // ones are expected there. The loop comes last so that it also overrides template or row
        // values in that tail; it does nothing when the whole record is sent.
        for (int i = reports::settingsWriteLength(uint16_t(version)); i < SettingsRecord::Size; ++i)
            expected.data()[i] = line[0].settings[size_t(i)];
        QCOMPARE(sim.line()[0].settings, expected.bytes());
    }

    // These files all parse; the refusal comes when the row is matched to the connected unit or
    // its values are applied. The simulated unit has device ID 10301.
    void refusalsOfOneUnit_data() {
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("message");
        // The sole row is for device 1, so unit 10301 finds none, and the required flag makes that
        // a failure.
        QTest::newRow("no row, rows required") << QByteArray("device_id,server1.port\n1,2\n") << true
                                               << "the units file has no row for this unit";
        QTest::newRow("value out of range") << QByteArray("device_id,service.time_zone\n10301,14\n") << false
                                            << "service.time_zone: \"14\" is not accepted; accepted: -12..12";
        // The test builds its own line later, so this relies on makeSimLine() giving the same IMEI
        // for the same arguments.
        const QByteArray imei = QByteArray::number(makeSimLine(1, defaultSimSettings())[0].imei);
        QTest::newRow("named by two rows")
            << QByteArray("imei,device_id,server1.port\n" + imei + ",,1\n,10301,2\n") << false
            << "lines 2 and 3 of the units file both name this unit";
        // The IMEI fits but device ID 10999 does not; a partial match is refused rather than
        // written.
        QTest::newRow("a row naming two units")
            << QByteArray("imei,device_id,server1.port\n" + imei + ",10999,1\n") << false
            << QString::fromLatin1("line 2 of the units file names IMEI " + imei +
                                   " with device ID 10999, but this unit is IMEI " + imei +
                                   ", device ID 10301");
        // A refused value is echoed by its start only.
        QTest::newRow("a huge value")
            << QByteArray("device_id,sim1.apn\n10301," + QByteArray(1 << 20, 'x') + "\n") << false
            << "sim1.apn: \"" + QString(64, 'x') + "…\"";
    }
    void refusalsOfOneUnit() {
        QFETCH(QByteArray, units);
        QFETCH(bool, required);
        QFETCH(QString, message);
        SimTracker sim;
        sim.setLine(makeSimLine(1, defaultSimSettings()), 30, 30);
        DeviceLink link(sim);
        UnitsFile file(Language::English);
        const Result<> parsed = file.parse(units);
        QVERIFY2(parsed, qPrintable(parsed.reason()));
        LineIo io;
        io.reportPath = dir.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
        io.units = 1;
        const ProvisionSummary summary =
            runProvisioning(link, {templateRecord(), &file, required, true, Language::English}, io);
        QCOMPARE(summary.failed, 1);
        // Compares the start, because the huge-value row gives no more than the beginning of its
        // message.
        QVERIFY2(io.outcomes.at(0).message.startsWith(message), qPrintable(io.outcomes.at(0).message));
        // Bounds the whole message: the huge value has 1,048,576 characters, of which 64 may be
        // echoed.
        QVERIFY(io.outcomes.at(0).message.size() < 300);
        // A refused unit must be left untouched, so it is compared with a freshly made one.
        QCOMPARE(sim.line()[0].settings, makeSimLine(1, defaultSimSettings())[0].settings);
    }

    // Each accepted file must describe IMEI 1 and have phone1.number as its first setting, since
    // the test reads that value back.
    void unitsFileRules_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("quotes, BOM, LF")
            << QByteArray("\xEF\xBB\xBFimei,phone1.number\n\"1\",\"+7 \"\"1\"\"\"\n") << "";
        QTest::newRow("no id column") << QByteArray("server1.port\n1\n") << "imei or a device_id";
        QTest::newRow("unknown column") << QByteArray("imei,server1.prot\n1,2\n") << "\"server1.prot\"";
        // 0001 must be found as IMEI 1, and the line break inside the quoted APN must not end the
        // row.
        QTest::newRow("leading zeros, CR LF, a quoted line break")
            << QByteArray("device_id,imei,phone1.number,sim1.apn\r\n,0001,\"+7 \"\"1\"\"\",\"a\r\nb\"\r\n")
            << "";
        QTest::newRow("short row") << QByteArray("imei,server1.port\n1\n")
                                   << "line 2 of the units file has 1";
        QTest::newRow("same unit twice") << QByteArray("imei,server1.port\n1,2\n1,3\n") << "lines 2 and 3";
        QTest::newRow("same unit, a leading zero")
            << QByteArray("imei,server1.port\n1,2\n\n0000000000000001,3\n") << "lines 2 and 4";
        QTest::newRow("empty") << QByteArray() << "empty";
        // A quote left open would swallow the rows after it into one value.
        QTest::newRow("quote left open") << QByteArray("imei,sim1.apn\n1,\"internet\n2,x\n3,y\n")
                                         << "line 2: the quote opened here is not closed";
        QTest::newRow("text after a closing quote")
            << QByteArray("imei,sim1.apn\n1,x\n2,\"a\"b\n") << "line 3: text after the closing quote";
        QTest::newRow("a quote inside a value")
            << QByteArray("imei,sim1.apn\n1,a\"b\"\n") << "line 2: a quote inside a value";
        // The length of 26 is given because the text holds a NUL, where the constructor would
        // otherwise stop after "inter".
        QTest::newRow("NUL byte") << QByteArray("imei,sim1.apn\n1,inter\0net\n", 26) << "line 2: a NUL byte";
        QTest::newRow("imei as a spreadsheet number")
            << QByteArray("imei,server1.port\n3.56938E+14,1\n") << "line 2 of the units file: an imei is";
        QTest::newRow("imei too long") << QByteArray("imei,server1.port\n1234567890123456,1\n") << "line 2";
        QTest::newRow("device id with a sign") << QByteArray("device_id,server1.port\n-5,1\n") << "line 2";
        // 0xCF opens a two-byte UTF-8 sequence, but 0xF0 cannot continue it, so decoding must
        // fail.
        QTest::newRow("not UTF-8") << QByteArray("imei,sim1.apn\n1,\xCF\xF0\xE8\n") << "not UTF-8";
    }
    void unitsFileRules() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        UnitsFile units(Language::English);
        const Result<> parsed = units.parse(csv);
        const QString why = parsed.reason();
        QCOMPARE(parsed.ok(), error.isEmpty());
        QVERIFY2(why.contains(error), qPrintable(why));
        if (error.isEmpty()) {
            // Looks up by IMEI with no device ID. The reason tells a failed lookup, and *row
            // separately tells whether a row was found. at(0) is the first setting, as the id
            // columns are not among the pairs.
            const auto row = units.rowFor("1", "");
            QVERIFY(row.reason().isEmpty());
            QVERIFY(*row);
            QCOMPARE((*row)->at(0).second, QStringLiteral("+7 \"1\""));
        }
    }

    // Each unit's line is whole or absent, whatever the report file was left as.
    void reportLinesWholeOrAbsent_data() {
        QTest::addColumn<QString>("target");    // a file name, or "full disk", "pipe", a device
        QTest::addColumn<QByteArray>("before"); // the file's bytes; "-": no file
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("prefix"); // what stands before the unit's line afterwards
        // The header text includes its own line end, so a unit's line can follow it directly.
        const QByteArray header = provisionReportHeader().toUtf8();
        QTest::newRow("new file") << "new.csv" << QByteArray("-") << true << header;
        QTest::newRow("empty file") << "empty.csv" << QByteArray() << true << header;
        QTest::newRow("whole lines") << "whole.csv" << header << true << header;
        // The torn line is kept and closed with CR LF, so the new line starts on its own row
        // instead of joining the fragment.
        QTest::newRow("last line without its end") << "torn.csv" << header + "2026-01-01T00:00:00+03:00,10301"
                                                   << true << header + "2026-01-01T00:00:00+03:00,10301\r\n";
        // The prefix is unused here: after a failed append the file is compared with `before`.
        QTest::newRow("full disk") << "full disk" << header + "x,y\r\n" << false << QByteArray();
        QTest::newRow("pipe") << "pipe" << QByteArray("-") << false << QByteArray();
        QTest::newRow("device") << "/dev/null" << QByteArray("-") << false << QByteArray();
    }
    void reportLinesWholeOrAbsent() {
        QFETCH(QString, target);
        QFETCH(QByteArray, before);
        QFETCH(bool, written);
        QFETCH(QByteArray, prefix);
        SmallDisk disk;
        // An absolute target is used as it stands; the two special names are replaced by real
        // paths below.
        QString path = target.startsWith('/') ? target : dir.filePath(target);
        if (target == "pipe") path = makeFifo(dir, QStringLiteral("report-pipe"));
        if (target == "full disk") {
            // Skips this row alone where the filesystem cannot be mounted; the other targets still
            // run.
            if (!disk.mounted()) QSKIP("mounting a small filesystem needs root");
            path = disk.filePath("REPORT.csv");
        }
        // "-" creates nothing. For the pipe this also avoids an open for writing that would wait
        // for a reader.
        if (before != "-") {
            // The inner scope closes and flushes the file before the disk is filled and the append
            // begins.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
        }
        // Filling comes after the initial bytes are stored, otherwise there would be no room for
        // them.
        if (target == "full disk") disk.fill();
        UnitOutcome unit{"2026-01-02T03:04:05+03:00",
                         "10302",
                         "356938035643916",
                         "10.16",
                         true,
                         {"server1.port"},
                         QString(),
                         false,
                         std::nullopt};
        // Longer than what a full disk has left, so a write would be cut short.
        unit.message = QString(8192, 'm');
        const Result<> appended = appendProvisionReport(path, unit, Language::English);
        const QString error = appended.reason();
        QCOMPARE(appended.ok(), written);
        // Returns before the file is read back, as opening a pipe with no writer would block. The
        // target must also not have been replaced by a regular file.
        if (target == "pipe" || target.startsWith('/')) {
            QVERIFY2(error.contains("not a regular file"), qPrintable(error));
            QVERIFY(!QFileInfo(path).isFile());
            return;
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // On success the whole line follows the prefix. On failure the file must equal its earlier
        // bytes exactly, so a line cut short by the full disk may not remain.
        QCOMPARE(f.readAll(), written ? prefix + provisionReportLine(unit).toUtf8() : before);
        if (!written) QVERIFY2(error.contains(path), qPrintable(error));
    }
};

QTEST_MAIN(TestProvisioning)
#include "test_provisioning.moc"
