// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli's settings keys, get, set and the provisioning line, run as a person runs them.
#include "clirun.h"
#include "keptrecords.h"
#include "settings/editormodel.h"
#include "settings/settingsfile.h"
#include "settings/settingsset.h"
#include "sim/simdata.h"

#include <QDir>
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
    // The language goes in front of the caller's arguments, so English texts can be compared
    // whatever the locale. Tests that expect Russian call cli() directly.
    return cli(QStringList{"--lang", "en"} + args, env);
}

// Opening for writing empties a file that already exists, and the QFile closes on return, so the
// tool started next reads the complete bytes. A failed open is recorded as a test failure but
// leaves only this helper, not the test that called it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The simulator's default record, built with the same 1234 that tests pass as --sim-password.
// Tests call this again to get the expected bytes, so it has to give the same record each time.
SettingsRecord plausible() {
    SettingsRecord r;
    r.replace(defaultSimSettings("1234").data(), SettingsRecord::Size);
    return r;
}

} // namespace

// The test functions share one temporary folder, which goes away with the test object. File names
// must therefore differ between tests, and data-driven tests build theirs from the row's tag.
class TestCliSettingsKeys : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void keysListEverySetting() {
        CliOutput r = cliEn({"settings", "keys", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray keys = QJsonDocument::fromJson(r.out).array();
        // std::size gives an unsigned size_t while QJsonArray::size() is a qsizetype; QCOMPARE
        // wants both sides of one type, hence the cast.
        QCOMPARE(keys.size(), qsizetype(std::size(editor::Settings)));
        for (const auto& k : keys)
            if (k.toObject()["key"] == "ble.module_mode") QVERIFY(k.toObject()["shown"].toBool());
        // The same key is listed for firmware 10.15 too, but with "shown" false; without
        // --firmware it was true.
        r = cliEn({"settings", "keys", "--firmware", "10.15", "--json"});
        for (const auto& k : QJsonDocument::fromJson(r.out).array())
            if (k.toObject()["key"] == "ble.module_mode") QVERIFY(!k.toObject()["shown"].toBool());
        // r must keep this table until it is compared with docs/settings.md below, so the call
        // with the bad firmware uses a temporary result of its own.
        r = cliEn({"settings", "keys", "--markdown"});
        QVERIFY(r.out.startsWith("| Key |"));
        QVERIFY(r.out.contains("| `server1.port` | Data transfer / Server 1 | Port | port |"));
        QCOMPARE(cliEn({"settings", "keys", "--firmware", "ten"}).code, 2);
        // docs/settings.md is this table (scripts/settings-doc.sh writes it again).
        QVERIFY2(readAll(TROVIK_TEST_DATA "/../docs/settings.md").endsWith(r.out),
                 "docs/settings.md is out of date: run scripts/settings-doc.sh");
    }

    void getSetShowAndDiffByKey() {
        const QString a = dir.filePath("a.tcfg"), b = dir.filePath("b.tcfg");
        writeAll(a, configurationFileBytes(plausible()));
        // Values come back one per line in the order the keys were asked for, a choice as its text
        // and not its number.
        CliOutput r = cliEn({"settings", "get", a, "server1.port", "sim1.balance_frequency"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "20332\nonce a week\n");

        // Refused: nothing written, every bad key named.
        r = cliEn({"settings", "set", a, "server1.port=70000", "sim.priority=SIM3", "-o", b});
        // 70000 is above 65535 and SIM3 is no accepted choice. Both keys must be named in one run,
        // and the output file must not appear.
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("server1.port: \"70000\" is not accepted; accepted: a number 0..65535"));
        QVERIFY(r.err.contains("sim.priority"));
        QVERIFY(!QFile::exists(b));
        QCOMPARE(cliEn({"settings", "get", a, "server1.in_use"}).code, 2);

        // The choice is typed in Russian although the tool runs in English; its text must be
        // accepted all the same.
        r = cliEn({"settings", "set", a, "server1.port=30000", "sim2.mode=роуминг", "-o", b});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("Changed: server1.port sim2.mode"));
        // The expected file comes from the editor model directly, without the tool. 1016 is
        // firmware 10.16, and sim2.mode=2 is the same choice by number that the command line gave
        // by its Russian text.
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
        // Exit code 1 here means that the files differ, not that the command failed.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.startsWith("server1.port  "), r.out.constData());
    }

    // A file's texts are printed with their control characters escaped, as show and diff print them.
    void getEscapesControlCharacters() {
        SettingsRecord odd = plausible();
        const char apn[] = "net\x1b[2J\r\nx";
        // sizeof counts the closing NUL, so 11 bytes are copied and the text ends inside the field
        // whatever followed it there.
        std::copy_n(apn, sizeof apn, odd.data() + field::Sim1Apn);
        const QString path = dir.filePath("odd.tcfg");
        writeAll(path, configurationFileBytes(odd));
        const CliOutput r = cliEn({"settings", "get", path, "sim1.apn"});
        QCOMPARE(r.code, 0);
        // The escapes are expected as visible characters, a backslash and what follows it; only
        // the last \n is a real line end.
        QCOMPARE(r.out, "net\\x1b[2J\\x0d\\x0ax\n");
    }

    // What nobody asked to change stays as the file holds it: `settings set` of one key (to its
    // own value, then to another) and `settings write` to the simulated tracker.
    void untouchedValuesStayThroughTheTool_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("firmware");
        // The version is split by hundreds with the second part padded to two digits: 1016 gives
        // 10.16, and 1005 would give 10.05.
        for (const KeptCase& c : keptCases(3))
            QTest::newRow(qPrintable(c.name))
                << QByteArray(reinterpret_cast<const char*>(c.record.data()), SettingsRecord::Size)
                << QStringLiteral("%1.%2").arg(c.version / 100).arg(c.version % 100, 2, 10, QLatin1Char('0'));
    }
    void untouchedValuesStayThroughTheTool() {
        QFETCH(QByteArray, record);
        QFETCH(QString, firmware);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').replace(',', '_');
        const QString path = dir.filePath(tag + ".tcfg");
        writeAll(path, record);
        // Through uint8_t a byte such as 0xFF reads as 255; as a signed char it would be -1 and
        // pass the "<= 2" test below.
        const int led = uint8_t(record.at(field::LedIndication));
        // A code from 0 to 2 is set to itself, so the file must stay byte for byte the same. Any
        // other code is replaced by 1: with 7 in the record, only that one byte may change.
        const int own = led <= 2 ? led : 1;
        CliOutput r = cliEn(
            {"settings", "set", path, QStringLiteral("service.led=%1").arg(own), "--firmware", firmware});
        QVERIFY2(r.code == 0, r.err.constData());
        QByteArray expected = record;
        expected[field::LedIndication] = char(own);
        QCOMPARE(readAll(path), expected);
        if (own == led) QCOMPARE(r.err, QByteArray("No setting changed.\n"));
        // The second value always differs from the first: 2 becomes 0, while 0 and 1 become 2. So
        // exactly one change must be reported.
        r = cliEn({"settings", "set", path, QStringLiteral("service.led=%1").arg(own == 2 ? 0 : 2),
                   "--firmware", firmware});
        QVERIFY2(r.code == 0, r.err.constData());
        QCOMPARE(r.err, QByteArray("Changed: service.led\n"));
        expected[field::LedIndication] = char(own == 2 ? 0 : 2);
        QCOMPARE(readAll(path), expected);

        // The tracker is sent the file as it is.
        QTemporaryDir state;
        r = cliEn({"--simulate", "--sim-appear-after", "0", "--sim-state", state.path(), "settings", "write",
                   path});
        QVERIFY2(r.code == 0, r.err.constData());
        // The state folder is new for each row, so the single .tcfg in it can only come from this
        // write.
        const QStringList kept = QDir(state.path()).entryList({"*.tcfg"});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(state.filePath(kept[0])), expected);
    }

    // settings show names a value the editor cannot show, with what the record holds.
    void showSaysWhatIsKept() {
        SettingsRecord r = plausible();
        // Both values are put straight into the record, past the editor's checks: 0 is below the
        // range 1..255, and 7 has no entry in the list of choices.
        r.setU8(field::SchedulePeriod, 0);
        r.setU8(field::LedIndication, 7);
        const QString path = dir.filePath("kept-show.tcfg");
        writeAll(path, configurationFileBytes(r));
        CliOutput shown = cliEn({"settings", "show", path});
        QCOMPARE(shown.code, 0);
        QVERIFY2(shown.out.contains(": value 0 is outside 1..255, kept\n"), shown.out.constData());
        QVERIFY2(shown.out.contains("Indication LED: code 7 has no entry, kept\n"), shown.out.constData());
        shown = cli({"settings", "get", path, "schedule.period"});
        QCOMPARE(shown.out, QString("значение 0 вне 1..255, сохраняется\n").toUtf8());
    }

    // In Russian the wrong control password is refused in Russian: reading the settings and at
    // the provisioning line (its line and the report's message column).
    void wrongPasswordInRussian() {
        // The tool takes the password from this variable; 4321 is set against the simulator's
        // 1234.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TROVIK_PASSWORD", "4321");
        CliOutput r = cli({"--simulate", "--sim-appear-after", "0", "--sim-password", "1234", "settings",
                           "read", "-o", dir.filePath("never.tcfg")},
                          env);
        QCOMPARE(r.code, 4);
        QVERIFY2(r.err.contains("Неверный пароль!") && !r.err.contains("Incorrect"), r.err.constData());
        QVERIFY(!QFile::exists(dir.filePath("never.tcfg")));

        const QString templ = dir.filePath("ru.tcfg"), report = dir.filePath("ru-report.csv");
        writeAll(templ, configurationFileBytes(plausible()));
        r = cli({"--simulate", "--sim-appear-after", "0", "--sim-units", "1", "--sim-password", "1234",
                 "provision", templ, "--report", report, "--once"},
                env);
        QCOMPARE(r.code, 8);
        QVERIFY2(r.err.contains("): ошибка: Неверный пароль!\n") && !r.err.contains("Incorrect"),
                 r.err.constData());
        const QList<QByteArray> lines = readAll(report).split('\n');
        // Header and unit row each end with a line break, so splitting gives a third, empty piece.
        // The split leaves the \r on the row, which is why the comparison includes it.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].endsWith(QString(",failed,,Неверный пароль!\r").toUtf8()), lines[1].constData());
    }

    void provisionOneUnitAtATime_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        // The text holds the outcome, the changed keys and the message. A written unit has an
        // empty message, hence the closing comma; a failed one has no changed keys, hence the two
        // commas together.
        QTest::newRow("written") << "1234" << 0 << "ok,server1.port phone1.number,";
        QTest::newRow("wrong password") << "4321" << 8 << "failed,,Incorrect password!";
    }
    void provisionOneUnitAtATime() {
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, result);
        const QString tag = QTest::currentDataTag();
        const QString templ = dir.filePath(tag + ".tcfg"), units = dir.filePath(tag + "-units.csv"),
                      report = dir.filePath(tag + "-report.csv");
        writeAll(templ, configurationFileBytes(plausible()));
        // The row is matched to the simulated tracker by device ID 10301, and its port is to
        // replace the template's.
        writeAll(units, "device_id,server1.port\n10301,31000\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TROVIK_PASSWORD", password);
        const CliOutput r =
            cliEn({"--simulate", "--sim-appear-after", "0", "--sim-units", "2", "--sim-password", "1234",
                   "provision", templ, "--units", units, "--report", report, "--once"},
                  env);
        QCOMPARE(r.code, code);
        const QList<QByteArray> lines = readAll(report).split('\n');
        // Two units are simulated, but --once stops after the first: header, one row and the empty
        // piece after the last line break.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].contains(",10301,356938035643908,10.16," + result.toUtf8() + "\r"),
                 lines[1].constData());
        QVERIFY(r.err.contains("Plug in a tracker."));
    }

    void provisionNeedsAReportItCanWrite() {
        const QString templ = dir.filePath("t.tcfg");
        writeAll(templ, configurationFileBytes(plausible()));
        const CliOutput r = cliEn({"--simulate", "--sim-appear-after", "0", "--sim-units", "1", "provision",
                                   templ, "--report", dir.filePath("no-such-folder/REPORT.csv")});
        // The report's folder does not exist, and this must be found out before anyone is asked to
        // plug in a tracker, so that no unit is written without a record.
        QCOMPARE(r.code, 6);
        QVERIFY(r.err.contains("no-such-folder/REPORT.csv"));
        QVERIFY(!r.err.contains("Plug in"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it for
// the test to link.
QTEST_MAIN(TestCliSettingsKeys)
#include "test_cli_settingskeys.moc"
