// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli's settings keys, get, set and the provisioning line, run as a person runs them.
#include "clirun.h"
#include "settings/editormodel.h"
#include "settings/settingsfile.h"
#include "settings/settingsset.h"
#include "sim/simdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tool in English, as these tests read its texts.
CliOutput cliEn(const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    // The language option goes ahead of the caller's arguments, before the subcommand, so the
    // English texts compared below don't depend on the locale of the machine.
    return cli(QStringList{"--lang", "en"} + args, env);
}

// QVERIFY returns only from this helper: a file that can't be opened marks the test failed, but
// the caller carries on. The bytes reach the disk when f closes on return, before the tool is
// started on that path.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each call builds the record anew from the simulator's defaults, so it also serves as the
// reference for what an untouched file must hold. Tests rely on its values, such as port 20332 for
// server1.port.
SettingsRecord plausible() {
    SettingsRecord r;
    r.replace(defaultSimSettings("1234").data(), SettingsRecord::Size);
    return r;
}

} // namespace

// One temporary folder serves all the slots and goes away with the object, so each test has to
// pick file names that no other uses.
class TestCliSettingsKeys : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void keysListEverySetting() {
        CliOutput r = cliEn({"settings", "keys", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray keys = QJsonDocument::fromJson(r.out).array();
        // The list has to match the whole control table, hidden settings included; a firmware
        // version only alters the "shown" flag, as the two loops check with ble.module_mode.
        QCOMPARE(keys.size(), qsizetype(editor::Controls.size()));
        for (const auto& k : keys)
            if (k.toObject()["key"] == "ble.module_mode") QVERIFY(k.toObject()["shown"].toBool());
        r = cliEn({"settings", "keys", "--firmware", "10.15", "--json"});
        for (const auto& k : QJsonDocument::fromJson(r.out).array())
            if (k.toObject()["key"] == "ble.module_mode") QVERIFY(!k.toObject()["shown"].toBool());
        r = cliEn({"settings", "keys", "--markdown"});
        QVERIFY(r.out.startsWith("| Key |"));
        QVERIFY(r.out.contains("| `server1.port` | Data transfer / Server 1 | Port | port |"));
        // The output is used without storing it in r, which must still hold the Markdown table for
        // the comparison with the document.
        QCOMPARE(cliEn({"settings", "keys", "--firmware", "ten"}).code, 2);
        // docs/settings.md is this table (scripts/settings-doc.sh writes it again).
        QVERIFY2(readAll(TROVIK_TEST_DATA "/../docs/settings.md").endsWith(r.out),
                 "docs/settings.md is out of date: run scripts/settings-doc.sh");
    }

    void getSetShowAndDiffByKey() {
        const QString a = dir.filePath("a.tcfg"), b = dir.filePath("b.tcfg");
        writeAll(a, configurationFileBytes(plausible()));
        CliOutput r = cliEn({"settings", "get", a, "server1.port", "sim1.balance_frequency"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "20332\nonce a week\n");

        // Refused: nothing written, every bad key named.
        r = cliEn({"settings", "set", a, "server1.port=70000", "sim.priority=SIM3", "-o", b});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("server1.port: \"70000\" is not accepted; accepted: a number 0..65535"));
        QVERIFY(r.err.contains("sim.priority"));
        // This has to come before the accepted set below, which creates b.
        QVERIFY(!QFile::exists(b));
        QCOMPARE(cliEn({"settings", "get", a, "server1.in_use"}).code, 2);

        // A Russian choice name is accepted even though the tool runs in English.
        r = cliEn({"settings", "set", a, "server1.port=30000", "sim2.mode=роуминг", "-o", b});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("Changed: server1.port sim2.mode"));
        // The expected file is made through the editor model with the mode given as 2, so the name
        // and the number must lead to the same bytes. Comparing whole files also catches a change
        // to any other setting.
        SettingsEdit expected(plausible(), 1016, Language::Russian);
        QVERIFY(expected.assign("server1.port=30000") && expected.assign("sim2.mode=2"));
        QCOMPARE(readAll(b), configurationFileBytes(expected.confirmed()));
        QCOMPARE(readAll(a), configurationFileBytes(plausible()));

        const QJsonArray shown =
            QJsonDocument::fromJson(cliEn({"settings", "show", b, "--json"}).out).array();
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const QJsonValue& v) {
            return v.toObject()["key"] == "server1.port" && v.toObject()["value"] == "30000";
        }));
        r = cliEn({"settings", "diff", a, b});
        // As with the usual diff tools, 1 means that differences were found, not that the command
        // failed.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.startsWith("server1.port  "), r.out.constData());
    }

    // A file's texts are printed with their control characters escaped, as show and diff print them.
    void getEscapesControlCharacters() {
        SettingsRecord odd = plausible();
        const char apn[] = "net\x1b[2J\r\nx";
        // sizeof counts the closing zero, so 11 bytes are copied and the text ends after "x",
        // whatever the field held before.
        std::copy_n(apn, sizeof apn, odd.data() + field::Sim1Apn);
        const QString path = dir.filePath("odd.tcfg");
        writeAll(path, configurationFileBytes(odd));
        const CliOutput r = cliEn({"settings", "get", path, "sim1.apn"});
        QCOMPARE(r.code, 0);
        // Escape, carriage return and line feed each become four printable characters; only the
        // last newline is real, ending the value's line.
        QCOMPARE(r.out, "net\\x1b[2J\\x0d\\x0ax\n");
    }

    // The result column is the tail of a report row: outcome, changed keys, error text. On success
    // the error is empty, hence the trailing comma.
    void provisionOneUnitAtATime_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        QTest::newRow("written") << "1234" << 0 << "ok,server1.port phone1.number,";
        QTest::newRow("wrong password") << "4321" << 8 << "failed,,Incorrect password!";
    }
    void provisionOneUnitAtATime() {
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, result);
        const QString tag = QTest::currentDataTag();
        // The row's tag is part of each name, so the two data rows don't share a report.
        const QString templ = dir.filePath(tag + ".tcfg"), units = dir.filePath(tag + "-units.csv"),
                      report = dir.filePath(tag + "-report.csv");
        writeAll(templ, configurationFileBytes(plausible()));
        writeAll(units, "device_id,server1.port\n10301,31000\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password under test travels in the environment, while the simulated units keep 1234,
        // so 4321 is turned down.
        env.insert("TROVIK_PASSWORD", password);
        const CliOutput r =
            cliEn({"--simulate", "--sim-appear-after", "0", "--sim-units", "2", "--sim-password", "1234",
                   "provision", templ, "--units", units, "--report", report, "--once"},
                  env);
        QCOMPARE(r.code, code);
        const QList<QByteArray> lines = readAll(report).split('\n');
        // Header, one unit's row and the empty piece after the last newline make three: two units
        // are simulated, but --once stops after the first.
        QCOMPARE(lines.size(), 3);
        // Rows end in CRLF and the split takes only the line feed, so the "\r" here pins the
        // result to the end of the row.
        QVERIFY2(lines[1].contains(",10301,356938035643908,10.16," + result.toUtf8() + "\r"),
                 lines[1].constData());
        QVERIFY(r.err.contains("Plug in a tracker."));
    }

    void provisionNeedsAReportItCanWrite() {
        const QString templ = dir.filePath("t.tcfg");
        writeAll(templ, configurationFileBytes(plausible()));
        const CliOutput r = cliEn({"--simulate", "--sim-appear-after", "0", "--sim-units", "1", "provision",
                                   templ, "--report", dir.filePath("no-such-folder/REPORT.csv")});
        // The folder doesn't exist, so the report can't be opened. The run must end before asking
        // for a tracker, or a unit could be written with no record of it.
        QCOMPARE(r.code, 6);
        QVERIFY(r.err.contains("no-such-folder/REPORT.csv"));
        QVERIFY(!r.err.contains("Plug in"));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class.
QTEST_MAIN(TestCliSettingsKeys)
#include "test_cli_settingskeys.moc"
