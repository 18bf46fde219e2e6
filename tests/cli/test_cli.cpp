// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "archive/archivefilter.h"
#include "archive/archivevalues.h"
#include "archive/trackexport.h"
#include "archive/window/archivdlg.h"
#include "clirun.h"
#include "device/devicetime.h"
#include "modal.h"
#include "settings/settingsfile.h"
#include "settings/settingsrecord.h"
#include "sim/simdata.h"
#include "sim/simoptions.h"
#include "smalldisk.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <numeric>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Whether the process has its own handler for `signal` yet (so a signal does not kill it).
bool catches(qint64 pid, int signal) {
    // Linux's /proc gives the process's signal state as text. A process that is already gone has
    // no status file and counts as not catching, so a caller that polls this keeps polling until
    // its own bound ends the loop.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    // SigCgt is a hexadecimal mask of the caught signals in which signal n is bit n - 1. A mask of
    // 4002 holds bit 1 (SIGINT, 2) and bit 14 (SIGTERM, 15); for SIGTERM it is shifted right by 14
    // and the lowest bit is then 1. The 7 skips the label "SigCgt:", and trimming drops the tab
    // after it.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// What is passed in `more` comes after the defaults, and the tests count on the later of two equal
// options winning. noDevice passes --sim-appear-after 30 behind the 0 given here and expects that
// no tracker is found in time.
QStringList sim(const QStringList& more = {}) {
    return QStringList{"--simulate", "--sim-appear-after", "0", "--wait", "2"} + more;
}

// The archive a small simulated tracker holds, downloaded here as the tool downloads it, so
// that what the tool writes is checked against the records themselves.
ArchiveTable downloaded(const QStringList& simulator) {
    // The simulator is described by the tool's kind of options and parsed from the same strings
    // the tests give the tool, so both sides hold equal records. The first word stands for the
    // program name, which QCommandLineParser::parse skips; without it --simulate would be
    // swallowed.
    QCommandLineParser parser;
    addSimulatorOptions(parser);
    parser.parse(QStringList{"trovik", "--simulate", "--sim-appear-after", "0"} + simulator);
    auto tracker = *makeSimulatorFromOptions(parser);
    tracker->setAutoReports(false);
    DeviceLink link(*tracker);
    link.tick();
    RecordingProgress progress;
    ArchiveTable t;
    // Its SIM2 columns follow the tracker, as the tool's do.
    downloadArchive(link, std::nullopt, progress, t, Language::Russian);
    return t;
}
// The same list goes to the tool and to smallArchive(). A test that compares the two has to pass
// exactly these simulator options, or the tool downloads other records than the table holds.
const QStringList SmallArchive{"--sim-blocks", "6"};
// The table is built at the first call and kept, so the download runs once for the tests that
// share it. Being local to the function also delays it until SmallArchive is initialised and the
// test's application object exists. Callers that want to change the table take a copy, as
// archiveSim2Columns does.
const ArchiveTable& smallArchive() {
    static const ArchiveTable table = downloaded(SmallArchive);
    return table;
}

// A plausible settings record, the simulated tracker's own with a control password.
SettingsRecord plausibleRecord() {
    SettingsRecord r;
    // provisionAsksAgainAfterAWrongPassword gives its simulated units the same password, 1234, so
    // a template made here and the units it goes to agree on it.
    r.replace(defaultSimSettings("1234").data(), SettingsRecord::Size);
    return r;
}

// "Key: value" lines.
QMap<QString, QString> keyValues(const QByteArray& text) {
    // A line is cut at its first ": " and later ones stay in the value. A line without that
    // separator becomes a key with an empty value, and of two lines with one key the later stays.
    // Asking the map for a key it does not hold gives an empty text, so a comparison with a figure
    // then fails.
    QMap<QString, QString> map;
    for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts))
        map.insert(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
    return map;
}

// Runs the tool with its standard error on a terminal `columns` wide; what the terminal showed.
QByteArray onATerminal(const QStringList& args, int columns) {
    // The pair of a pseudo-terminal: the tool writes to `terminal` and the test reads from
    // `master`. grantpt and unlockpt have to come before the terminal end is opened. O_NOCTTY
    // keeps the pair from becoming the controlling terminal of the test program itself.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    // The width is set before the tool starts, so it is in force when the first line of progress
    // is fitted to it.
    winsize size{};
    size.ws_col = ushort(columns);
    size.ws_row = 24;
    ::ioctl(terminal, TIOCSWINSZ, &size);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    QProcess p;
    // This runs in the child after the fork and before the program is loaded, so it does nothing
    // but a dup2, which is allowed there. It replaces the pipe QProcess made for standard error;
    // standard output stays with QProcess.
    p.setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
    p.start(QStringLiteral(TROVIK_CLI), args);
    QByteArray shown;
    // The master end is non-blocking: a read with nothing waiting returns -1 and ends the loop
    // instead of stopping the test. The lambda therefore takes what is there and can be called as
    // often as wanted.
    const auto read = [&] {
        char chunk[4096];
        for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
            shown.append(chunk, n);
    };
    // The terminal is emptied while the tool runs. Its buffer is limited, and a tool that redraws
    // a bar many times would block on a full one and not finish.
    while (!p.waitForFinished(10))
        read();
    // What was written between the last pass of the loop and the exit is still in the terminal's
    // buffer. It is fetched before either end is closed.
    read();
    ::close(terminal);
    ::close(master);
    return shown;
}

// The starting values describe a failed run: if the pipe cannot be made, the caller gets -1 and
// CrashExit, and its checks on the code and the status fail instead of passing on zeros.
struct ShortRead {
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray read, err;
};
// Runs the tool with its standard output into a pipe whose reader stops after `take` bytes, as
// `trovik-cli ... | head -c N` does.
ShortRead intoAShortReader(const QStringList& args, qsizetype take) {
    // O_CLOEXEC keeps the child from inheriting the reading end. Otherwise the tool would hold a
    // reader of its own pipe, and its writes would not fail after the test has stopped reading.
    // The copy that dup2 makes as standard output does not carry the flag.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), testDataHome());
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([writer = ends[1]] { ::dup2(writer, STDOUT_FILENO); });
    // Right after the start the test closes its own copy of the writing end. While it held one, a
    // tool that ends early would not give end of file here, and the loop below would sit out its
    // time limit.
    p.start(QStringLiteral(TROVIK_CLI), args);
    ::close(ends[1]);
    ShortRead r;
    char chunk[4096];
    // A pass waits up to 20 seconds for bytes and asks for no more than are still wanted. With
    // `take` 100 the first read is for at most 100 bytes, not 4096, so the result cannot exceed
    // `take` and the caller can compare its size for equality.
    for (pollfd ready{ends[0], POLLIN, 0}; r.read.size() < take && ::poll(&ready, 1, 20000) > 0;) {
        const ssize_t n =
            ::read(ends[0], chunk, size_t(std::min<qsizetype>(take - r.read.size(), sizeof chunk)));
        // End of file or an error before `take` bytes leaves a short `read`, which the caller sees
        // by its size.
        if (n <= 0) break;
        r.read.append(chunk, n);
    }
    ::close(ends[0]);
    // The reading end is already closed at this point, and that order is the purpose of the
    // function: from here on the tool's writes to standard output fail. Waiting first would leave
    // a tool with much to say blocked on a full pipe.
    if (!p.waitForFinished(30000)) p.kill();
    r.code = p.exitCode();
    r.status = p.exitStatus();
    r.err = p.readAllStandardError();
    return r;
}

// The description of each option of a --help's options section (`heading` to the next blank
// line), its continuation lines joined.
QStringList optionDescriptions(const QString& help, const QString& heading) {
    // An absent heading gives an empty list, and so does a section without options.
    // helpInTheRunsLanguage compares the number of descriptions in the two languages, so an option
    // without a match shows up there.
    QStringList descriptions;
    bool inside = false;
    for (const QString& line : help.split('\n')) {
        if (line == heading) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        // The blank line ends the section, which keeps the texts that follow the options from
        // being joined to the last description.
        if (line.isEmpty()) break;
        // A line that starts with two blanks and a dash opens a new option, whose text begins at
        // column 26 behind the column of names. Other lines of the section continue the option
        // before them and are joined with one blank.
        if (line.startsWith(QLatin1String("  -")))
            descriptions << line.mid(26).trimmed();
        else if (!descriptions.isEmpty())
            descriptions.last() += ' ' + line.trimmed();
    }
    return descriptions;
}

// One Cyrillic letter is enough, so a description that also names an option or a file type in
// Latin letters passes. Text without letters, such as digits or punctuation, does not, and neither
// does an empty one.
bool cyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot whose name ends in _data
// fills the rows for the slot named before the suffix. `dir` lives as long as the object, so files
// stay from one test and one row to the next. A new test needs a file name of its own unless it
// means to share one, as the rows that use source.tcfg do.
class TestCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void helpAndUsage() {
        CliOutput r = cli({"--lang", "en", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("settings diff A.tcfg B.tcfg"));
        QVERIFY(r.out.contains("Exit codes"));
        // Usage and the exit codes once each; -v as the window takes it.
        QCOMPARE(r.out.count("Usage:"), 1);
        QCOMPARE(r.out.count("Exit codes:"), 1);
        // The remaining checks run without --lang and with the short form of the version option;
        // the version is a line on standard output, not an error.
        QVERIFY(cli({"-v"}).out.startsWith("trovik-cli "));
        r = cli({"--lang", "en", "archive", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("archive -o FILE.csv"));
        // An unknown command, an unknown option and a language the tool does not speak are all
        // usage errors with the same code, 2.
        QCOMPARE(cli({"frobnicate"}).code, 2);
        QCOMPARE(cli({"--no-such-option"}).code, 2);
        QCOMPARE(cli({"--lang", "de", "status"}).code, 2);
    }

    // Without --lang the tool speaks the locale's language: Russian for Russian, else English.
    void languageFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QByteArray>("said");
        // Both texts are the start of the same message, the one for a file that cannot be read.
        // One failing command thus shows which language was chosen.
        const QByteArray russian = "Не удалось прочитать", english = "Cannot read";
        QTest::newRow("ru_RU") << "ru_RU.UTF-8" << QStringList() << russian;
        QTest::newRow("en_US") << "en_US.UTF-8" << QStringList() << english;
        QTest::newRow("C") << "C.UTF-8" << QStringList() << english;
        QTest::newRow("ru_RU, --lang en") << "ru_RU.UTF-8" << QStringList{"--lang", "en"} << english;
        QTest::newRow("en_US, --lang ru") << "en_US.UTF-8" << QStringList{"--lang", "ru"} << russian;
    }
    // This test starts the tool itself, because cli() adds --lang ru where no language is given
    // and would hide what the locale does.
    void languageFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QStringList, lang);
        QFETCH(QByteArray, said);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LC_MESSAGES, which outranks LANG. All three are set so that a value from
        // the machine that runs the tests cannot outrank the row's.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            env.insert(name, locale);
        QProcess p;
        p.setProcessEnvironment(env);
        // A path that does not exist is the cheapest way to a translated message: no tracker is
        // involved, and the exit code is the one for files.
        p.start(QStringLiteral(TROVIK_CLI), lang + QStringList{"settings", "show", "/nonexistent.tcfg"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 6);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains(said), err.constData());
    }

    void commandHelp_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("one command") << QStringList{"log", "--help"} << 0 << QByteArray("log [--seconds S]");
        // An operand in front of --help does not turn the call into an upload: the help is shown
        // and the code is 0.
        QTest::newRow("operands after it")
            << QStringList{"firmware", "x.rom", "--help"} << 0 << QByteArray("Writes a firmware image");
        QTest::newRow("group lists its commands")
            << QStringList{"settings", "--help"} << 0 << QByteArray("settings diff A.tcfg B.tcfg");
        QTest::newRow("group, first command")
            << QStringList{"settings", "--help"} << 0 << QByteArray("settings read -o FILE.tcfg");
        // --help does not excuse a name the group does not know. The call stays a usage error, and
        // the check for the exit-code legend is left out for it.
        QTest::newRow("unknown subcommand")
            << QStringList{"settings", "bogus", "--help"} << 2 << QByteArray();
    }
    // Besides the row's own text, a successful help has to carry the exit codes, so the help of a
    // single command is complete in itself.
    void commandHelp() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, shown);
        const CliOutput r = cli(QStringList{"--lang", "en"} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.out.contains(shown), r.out.constData());
        if (code == 0) QVERIFY(r.out.contains("Exit codes"));
    }

    // The README's exit-code table and --help list the same codes.
    void exitCodesAgreeWithTheReadme() {
        QFile readme(QStringLiteral(TROVIK_TEST_DATA "/../README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QList<int> documented;
        // Only table rows that start with a number match, such as "| 6 | ...". The heading of the
        // table and the line of dashes below it do not.
        const QRegularExpression row(QStringLiteral("^\\| (\\d+) \\|"));
        for (const QByteArray& line : readme.readAll().split('\n'))
            if (const auto m = row.match(QString::fromUtf8(line)); m.hasMatch())
                documented.append(m.captured(1).toInt());
        const QByteArray help = cli({"--lang", "en", "--help"}).out;
        // The list is cut from the last place where the heading stands, so an earlier line of the
        // help that begins with two blanks and a number cannot be taken for an exit code.
        const QByteArray legend = help.mid(help.lastIndexOf("Exit codes:"));
        QList<int> listed;
        // MultilineOption makes ^ match at the start of every line and not just of the text. A
        // line like "  0      success" gives 0: two blanks, the digits and a blank after them.
        const QRegularExpression code(QStringLiteral("^  (\\d+) "), QRegularExpression::MultilineOption);
        for (auto it = code.globalMatch(QString::fromUtf8(legend)); it.hasNext();)
            listed.append(it.next().captured(1).toInt());
        // The lists are compared in order, so the table and the help must also sort the codes
        // alike.
        QCOMPARE(listed, documented);
        // The fixed count guards the comparison above: if neither expression matched anything, two
        // empty lists would be equal. A new exit code needs this number raised along with the
        // README and the help.
        QCOMPARE(documented.size(), 9);
    }

    void statusTextAndJson() {
        // --count 2 means two whole reports, which is why the firmware line is counted and not
        // just looked for.
        CliOutput r = cli(sim({"--lang", "en", "status", "--count", "2"}));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.count("Firmware: 10.16\n"), 2);
        QVERIFY(r.out.contains("SIM1: MTS, CSQ:"));
        // The JSON has two parts: "raw" holds the numbers as the tracker reports them and "shown"
        // the texts made from them. A simulated version 9.5 gives fw_minor 5 in the first and the
        // text "9.5" in the second.
        r = cli(sim({"status", "--json", "--sim-firmware", "9.5"}));
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.trimmed()).object();
        QCOMPARE(o["raw"].toObject()["fw_minor"].toInt(), 5);
        QCOMPARE(o["shown"].toObject()["firmware"].toString(), QStringLiteral("9.5"));
        QCOMPARE(o["shown"].toObject()["gsm"].toString().left(3), QStringLiteral("GSM"));
    }

    void noDevice() {
        // There is no --simulate here, so the tool looks for a real tracker. The test expects that
        // none is connected to the machine it runs on.
        const CliOutput r = cli({"--lang", "en", "--wait", "0.2", "status"});
        QCOMPARE(r.code, 3);
        QVERIFY(r.err.contains("No tracker"));
        // The simulated tracker would come after 30 seconds and the tool waits 0.3, so the run
        // ends with the same code as without any tracker.
        QCOMPARE(cli(sim({"--sim-appear-after", "30", "--wait", "0.3", "status"})).code, 3);
    }

    void noUsableTrackerSaysWhy_data() {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("no access") << QStringList{"--sim-no-access"}
                                   << QByteArray(
                                          "Tracker found, no access to /dev/hidraw3: trovik-cli doctor");
        QTest::newRow("refused start") << QStringList{"--sim-refuse-start"}
                                       << QByteArray("Tracker found but refused to start: trovik-cli doctor");
        QTest::newRow("no answer") << QStringList{"--sim-no-answer"}
                                   << QByteArray("Tracker found but does not answer: trovik-cli doctor");
    }
    void noUsableTrackerSaysWhy() {
        QFETCH(QStringList, fault);
        QFETCH(QByteArray, reason);
        // The --wait given here follows the one from sim() and shortens the wait to 0.3 seconds,
        // because these faults do not go away by waiting.
        const CliOutput r = cli(sim(fault + QStringList{"--lang", "en", "--wait", "0.3", "status"}));
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains(reason), r.err.constData());
    }

    void doctor_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("rule"); // the rule file in the rules folder: none, shipped, other
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("shown");
        const QString fix = "sudo udevadm control --reload-rules";
        QTest::newRow("usable") << sim({"--lang", "en"}) << "shipped" << 0
                                << QStringList{
                                       "HID library: simulated tracker",
                                       "ok  Tracker: /dev/hidraw3, bus USB, owner root:root, mode 0660 "
                                       "(rw-rw----), ACL for ",
                                       "ok  udev rule: ",
                                       "the same as shipped",
                                       "ok  The node /dev/hidraw3 opens.",
                                       "ok  The tracker answered and accepted the start.",
                                       "The tracker is usable."};
        QTest::newRow("no rule, no access")
            << sim({"--lang", "en", "--sim-no-access"}) << "none" << 3
            << QStringList{"!!  The udev rule 70-norvel-tracker.rules is not "
                           "installed",
                           "mode 0600 (rw-------), no ACL", "!!  Tracker found, no access to /dev/hidraw3.",
                           fix, "The tracker cannot be used."};
        // A rule that differs is told together with the command that helps, yet the code stays 0:
        // the exit code follows whether the tracker can be used, not whether the rule is in order.
        // The refused start below is the reverse, a shipped rule and code 3.
        QTest::newRow("rule differs")
            << sim({"--lang", "en"}) << "other" << 0 << QStringList{"differs from the one shipped", fix};
        QTest::newRow("refused start")
            << sim({"--lang", "en", "--sim-refuse-start", "--wait", "0.3"}) << "shipped" << 3
            << QStringList{"!!  Tracker found but refused to start."};
        // This row does not use sim(), whose tracker is there from the start. The tracker comes
        // after half a second, well within the 5 seconds of waiting.
        QTest::newRow("tracker appears while it waits")
            << QStringList{"--simulate", "--lang", "en", "--sim-appear-after", "0.5", "--wait", "5"}
            << "shipped" << 0
            << QStringList{"ok  The tracker answered and accepted the start.", "The tracker is usable."};
        // An odd rule file is told as what it is, never as "not installed"; an odd uevent hangs nothing.
        QTest::newRow("rule is a pipe, uevent is a pipe")
            << sim({"--lang", "en", "--sys-dir", "@sys"}) << "pipe" << 0
            << QStringList{"!!  The udev rule ", "70-norvel-tracker.rules is not a regular file",
                           "Look at what it is", "ok  Tracker: /dev/hidraw3, bus USB",
                           "The tracker is usable."};
        // A `rule` that begins with a slash is made into a link to that path. Reading this one to
        // its end would not finish, so the tool has to look at the kind of file before it reads.
        QTest::newRow("rule is endless zeros")
            << sim({"--lang", "en"}) << "/dev/zero" << 0
            << QStringList{"70-norvel-tracker.rules is not a regular file", "The tracker is usable."};
        QTest::newRow("rule is a link to nothing") << sim({"--lang", "en"}) << "/nonexistent" << 0
                                                   << QStringList{"70-norvel-tracker.rules cannot be read: "};
        QTest::newRow("no tracker, Russian")
            << sim({"--sim-appear-after", "30", "--wait", "0.3"}) << "none" << 3
            << QStringList{"!!  Трекер не найден (производитель 0000, изделие 0333).", "Трекер недоступен."};
    }
    void doctor() {
        QFETCH(QStringList, args);
        QFETCH(QString, rule);
        QFETCH(int, code);
        QFETCH(QStringList, shown);
        // The rules folder and the sysfs folder are fresh for each row. Leftovers of another row
        // would change what doctor finds there.
        QTemporaryDir rules, sys;
        const QString rulePath = rules.filePath("70-norvel-tracker.rules");
        // Opening a pipe for reading waits until someone opens it for writing, and nobody does
        // here. A doctor that simply opened the rule would hang until cli() gives up.
        if (rule == "pipe") {
            QVERIFY(::mkfifo(QFile::encodeName(rulePath).constData(), 0600) == 0);
        } else if (rule.startsWith('/')) {
            // QFile::link takes the target first and the name of the link second. The target need
            // not exist, which the row with /nonexistent makes use of.
            QVERIFY(QFile::link(rule, rulePath));
        } else if (rule != "none") {
            // The file from the packaging folder is copied unchanged for "shipped". For "other" a
            // valid but different rule is written under the same name, so that the content alone
            // makes the difference.
            QFile shipped(QStringLiteral(TROVIK_SOURCE_DIR "/packaging/70-norvel-tracker.rules"));
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            QFile copy(rules.filePath("70-norvel-tracker.rules"));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(rule == "shipped" ? shipped.readAll()
                                         : QByteArray("SUBSYSTEM==\"hidraw\", MODE=\"0666\"\n"));
        }
        // A sysfs stand-in whose uevent is a pipe nobody writes to.
        QVERIFY(QDir(sys.path()).mkpath("class/hidraw/hidraw3/device"));
        // The pipe is made for every row, but only the row that passes --sys-dir with "@sys"
        // points the tool at it.
        QVERIFY(::mkfifo(QFile::encodeName(sys.filePath("class/hidraw/hidraw3/device/uevent")).constData(),
                         0600) == 0);
        args.replaceInStrings(QStringLiteral("@sys"), sys.path());
        const CliOutput r = cli(args + QStringList{"doctor", "--rules-dir", rules.path()});
        QCOMPARE(r.code, code);
        const QString text = QString::fromUtf8(r.out);
        // A rule file that exists in whatever form must not be called "not installed"; only the
        // rows with "none" may say so.
        QVERIFY(!text.contains("not installed") || rule == "none");
        for (const QString& part : shown)
            QVERIFY2(text.contains(part), qPrintable(part + "\n---\n" + text));
    }

    void logFollowsTheStream() {
        // --seconds ends the command by itself with code 0. The stream's carriage returns must not
        // reach the output, since they would overwrite lines on a terminal and litter a file.
        const CliOutput r = cli(sim({"log", "--seconds", "2.5"}));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("GNSS: fix"), r.out.constData());
        QVERIFY(r.out.contains("~"));
        QVERIFY(!r.out.contains('\r'));
    }

    void settingsReadShowWriteDiff() {
        const QString a = dir.filePath("a.tcfg"), b = dir.filePath("b.tcfg");
        QCOMPARE(cli(sim({"settings", "read", "-o", a})).code, 0);
        // A settings file has a fixed size, 505 bytes, and holds the record as it is. The byte
        // offsets used in this test and in diffTellsEveryDifference count from the start of that
        // file.
        QCOMPARE(QFileInfo(a).size(), 505);

        CliOutput show = cli({"--lang", "en", "settings", "show", a, "--json"});
        QCOMPARE(show.code, 0);
        const QJsonArray rows = QJsonDocument::fromJson(show.out).array();
        // `found` makes sure that the comparisons inside the loop ran at all: without a row for
        // this control the loop would pass silently.
        bool found = false;
        for (const auto& v : rows)
            if (v.toObject()["control"].toString() == "sEdit4") {
                QCOMPARE(v.toObject()["value"].toString(), QStringLiteral("tracker.norvel.example"));
                QCOMPARE(v.toObject()["caption"].toString(), QStringLiteral("DNS/IP"));
                found = true;
            }
        QVERIFY(found);
        // The captions depend on the firmware version. Told 10.14, the same file shows the repeat
        // interval field and no start field.
        show = cli({"settings", "show", a, "--firmware", "10.14"});
        QVERIFY(!show.out.contains("Старт"));
        QVERIFY(show.out.contains("Каждые Х минут/часов/суток"));

        // Edit one field and a reserved byte, then compare and write.
        QFile f(a);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // Byte 87 is the first character of the first telephone number. Putting '8' in place of
        // '+' turns +79161234567 into 879161234567, which is what the comparison has to print.
        bytes[87] = '8';
        // No field covers this byte, and the difference still has to be told, by its offset.
        bytes[150] = char(0x42);
        QFile fb(b);
        QVERIFY(fb.open(QIODevice::WriteOnly));
        fb.write(bytes);
        fb.close();
        const CliOutput diff = cli({"--lang", "en", "settings", "diff", a, b});
        // The exit codes follow the usual diff: 1 where the files differ and 0 where they agree,
        // as the comparison of the file with itself shows.
        QCOMPARE(diff.code, 1);
        QVERIFY2(diff.out.contains("Telephone number 1: +79161234567 -> 879161234567"), diff.out.constData());
        QVERIFY(diff.out.contains("reserved byte 150"));
        QCOMPARE(cli({"settings", "diff", a, a}).code, 0);

        // The file with both edits goes to the tracker, the reserved byte included, and what is
        // read back has to equal all 505 bytes.
        const CliOutput write = cli(sim({"--lang", "en", "settings", "write", b}));
        QCOMPARE(write.code, 0);
        QVERIFY2(write.err.contains("Wrote 505 bytes; the read-back matches."), write.err.constData());
    }

    // Every byte after the report ID counts; each difference once, named as settings show names it.
    void diffTellsEveryDifference_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("args"); // after the two files
        QTest::addColumn<QByteArray>("line");  // expected in the English output
        // The line says only that the password differs. The values of both sides are kept out, and
        // the last check of the test looks for them in the output of every row.
        QTest::newRow("control password") << 414 << QByteArray("other\0", 6) << QStringList()
                                          << QByteArray("System / Service / Control password: differs\n");
        // The port takes two bytes, the low one first: 51 00 is 0x51 + 0 * 256 = 81.
        QTest::newRow("server 2, not server 1")
            << 84 << QByteArray("\x51\0", 2) << QStringList() << QByteArray("Server 2 / Port: 20333 -> 81\n");
        QTest::newRow("warehouse state")
            << 463 << QByteArray(1, '\x0E') << QStringList() << QByteArray("(mode_flags): 0 -> 2\n");
        // Only the bits the mask 0xf8 covers are told: 0x0F & 0xF8 is 0x08. The three low bits
        // belong to fields of their own, and since the row expects a single line they must be the
        // same in both files.
        QTest::newRow("carried bits") << 1 << QByteArray(1, '\x0F') << QStringList()
                                      << QByteArray("comm_flags bits 0xf8 (byte 1): 0x00 -> 0x08\n");
        QTest::newRow("BLE own address") << 464 << QByteArray(6, '\x01') << QStringList()
                                         << QByteArray(": C4:7F:51:90:12:3A -> 01:01:01:01:01:01\n");
        // Four zero bytes reach over two neighbouring fields, so this is the one row with two
        // lines of output; the line count at the end of the test allows for it by the offset.
        QTest::newRow("feature classes differ")
            << 458 << QByteArray(4, '\0') << QStringList() << QByteArray("Start: 3 -> 0\n");
        // The options come after the two files. With 10.14 the byte is named as that firmware's
        // settings name it.
        QTest::newRow("--firmware honoured")
            << 447 << QByteArray(1, '\x05') << QStringList{"--firmware", "10.14"}
            << QByteArray("System / Temperature sensor correction, degrees: 12 -> 5\n");
    }
    void diffTellsEveryDifference() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, line);
        const QString a = dir.filePath("da.tcfg"), b = dir.filePath("db.tcfg");
        QFile fa(a), fb(b);
        QByteArray record = QByteArray(reinterpret_cast<const char*>(defaultSimSettings("pw").data()), 505);
        QVERIFY(fa.open(QIODevice::WriteOnly) && fa.write(record) == 505);
        fa.close();
        // As many bytes are replaced as are put in, so the record keeps its 505 bytes and the
        // following fields stay where they are.
        record.replace(offset, bytes.size(), bytes);
        QVERIFY(fb.open(QIODevice::WriteOnly) && fb.write(record) == 505);
        fb.close();
        const CliOutput r = cli(QStringList{"--lang", "en", "settings", "diff", a, b} + args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(line), r.out.constData());
        // The count of lines catches a difference that is told twice, or a neighbour named by
        // mistake, which looking for the expected line alone would let through.
        QCOMPARE(r.out.count('\n'), offset == 458 ? 2 : 1); // start and stop
        QVERIFY(!r.out.contains("other") && !r.out.contains("pw"));
    }

    // Both operands are the same file, so equal content would give 0 and a file that is not there
    // 6. Code 2 can come only from the version.
    void diffRefusesAMalformedFirmware() {
        const QString a = dir.filePath("da.tcfg");
        QCOMPARE(cli({"settings", "diff", a, a, "--firmware", "ten"}).code, 2);
    }

    // Texts from a file reach the terminal with their control characters escaped.
    void controlCharactersEscaped_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("show") << "show";
        QTest::newRow("diff") << "diff";
    }
    void controlCharactersEscaped() {
        QFETCH(QString, command);
        const QString a = dir.filePath("plain.tcfg"), b = dir.filePath("esc.tcfg");
        QByteArray record = QByteArray(reinterpret_cast<const char*>(defaultSimSettings().data()), 505);
        QFile fa(a), fb(b);
        QVERIFY(fa.open(QIODevice::WriteOnly) && fa.write(record) == 505);
        fa.close();
        // ESC [2J clears a terminal and ESC ]0;...BEL sets its window title. The bytes 0x7F and
        // 0x98 are added because a check for codes below 0x20 would miss them. They overwrite a
        // text field from offset 2 on.
        const QByteArray hostile("\x1b[2J\x1b]0;owned\x07\x7f\x98x\0", 17);
        record.replace(2, hostile.size(), hostile);
        QVERIFY(fb.open(QIODevice::WriteOnly) && fb.write(record) == 505);
        fb.close();
        const CliOutput r =
            command == "show" ? cli({"settings", "show", b}) : cli({"settings", "diff", a, b});
        // Two things are needed: the raw bytes are gone, and the field is still readable with each
        // of them written as \x and two digits. Dropping the characters silently would fail the
        // second check.
        QVERIFY(!r.out.contains('\x1b') && !r.out.contains('\x07') && !r.out.contains('\x7f'));
        QVERIFY2(r.out.contains("\\x1b[2J\\x1b]0;owned\\x07\\x7f\\x98x"), r.out.constData());
    }

    // A name that is not valid UTF-8 is refused, never read or written under another name.
    void fileNamesThatDoNotDecode_data() {
        // %2 leaves the single quotes of the command, adds the byte from printf within double
        // quotes and opens the single quotes again. The shell joins the pieces into one word, so a
        // row reads as if the byte stood in the name.
        QTest::addColumn<QString>("command"); // %1: the directory, %2: the odd byte
        QTest::addColumn<QString>("wrongName");
        QTest::newRow("read a file") << "--lang en settings show '%1/name%2.tcfg'"
                                     << "name\uFFFD.tcfg";
        QTest::newRow("write a file")
            << "--lang en --simulate --sim-appear-after 0 --wait 2 settings read -o '%1/out%2.tcfg'"
            << "out\uFFFD.tcfg";
        QTest::newRow("simulator option") << "--lang en --simulate --sim-settings '%1/name%2.tcfg' status"
                                          << "";
    }
    void fileNamesThatDoNotDecode() {
        QFETCH(QString, command);
        QFETCH(QString, wrongName);
        QTemporaryDir odd;
        // The name is built by a shell because a QString cannot carry the byte 0xFF through to the
        // arguments of a program in UTF-8. The file is really created under the odd name, so a
        // refusal cannot be mistaken for a file that is not there.
        const QByteArray script = "printf '' > '" + QFile::encodeName(odd.path()) +
                                  "/name'\"$(printf '\\377')\"'.tcfg'; " + QByteArray(TROVIK_CLI) + ' ' +
                                  command.arg(odd.path(), "'\"$(printf '\\377')\"'").toUtf8();
        QProcess p;
        p.start("/bin/sh", {"-c", QString::fromUtf8(script)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 6);
        QVERIFY2(p.readAllStandardError().contains("file-name encoding"), script.constData());
        // A decoder puts U+FFFD in the place of a byte it cannot decode. A file with that name
        // would mean that the tool wrote somewhere other than it was told. The row without an
        // output file has no such name to check.
        if (!wrongName.isEmpty()) QVERIFY(!QFile::exists(odd.filePath(wrongName)));
    }

    void passwordNeverFromTheCommandLine() {
        const QString out = dir.filePath("p.tcfg");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A password in the environment of whoever runs the tests would be used by the tool, so it
        // is removed before the case without a password.
        env.remove("TROVIK_PASSWORD");
        // cli() closes standard input, so nobody can type a password either. The run ends with 4
        // and must not leave an output file behind.
        CliOutput r = cli(sim({"--sim-password", "s3cret", "settings", "read", "-o", out}), env);
        QCOMPARE(r.code, 4);
        QVERIFY(!QFile::exists(out));
        env.insert("TROVIK_PASSWORD", "wrong");
        r = cli(sim({"--sim-password", "s3cret", "settings", "read", "-o", out}), env);
        QCOMPARE(r.code, 4);
        QVERIFY(r.err.contains("Неверный пароль!")); // the tool speaks Russian here
        QVERIFY(!r.err.contains("s3cret") && !r.out.contains("s3cret"));
        QFile pw(dir.filePath("pw.txt"));
        QVERIFY(pw.open(QIODevice::WriteOnly));
        // The line end that an editor adds does not count as part of the password: the file holds
        // "s3cret" and a newline, and the run with it succeeds.
        pw.write("s3cret\n");
        pw.close();
        env.remove("TROVIK_PASSWORD");
        // The third way to give a password, a file, works with the variable removed again. It is
        // the only run here that creates the output, which is then shown to check that the editor
        // view hides the password too.
        r = cli(sim({"--sim-password", "s3cret", "--password-file", pw.fileName(), "settings", "read", "-o",
                     out}),
                env);
        QCOMPARE(r.code, 0);
        QVERIFY(!r.err.contains("s3cret") && !r.out.contains("s3cret"));
        // The editor view never shows it either.
        QVERIFY(!cli({"settings", "show", out}).out.contains("s3cret"));
    }

    void filesThatCannotBeUsed() {
        QCOMPARE(cli({"settings", "show", dir.filePath("missing.tcfg")}).code, 6);
        QFile odd(dir.filePath("odd.tcfg"));
        QVERIFY(odd.open(QIODevice::WriteOnly));
        // 100 bytes are fewer than the 505 of a settings file. Showing it is still possible, so
        // the code is 0, and standard error says that the file is shorter.
        odd.write(QByteArray(100, '\x07'));
        odd.close();
        const CliOutput r = cli({"settings", "show", odd.fileName()});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("короче"));
        // Exit code 6 stands for files in both directions: an input that is not there, and an
        // output whose folder does not exist.
        QCOMPARE(cli(sim({"firmware", dir.filePath("missing.rom")})).code, 6);
        QCOMPARE(cli(sim({"archive", "-o", dir.filePath("no-such-folder/x.csv"), "--sim-blocks", "2"})).code,
                 6);
    }

    void firmwareAndItsFailure() {
        QFile rom(dir.filePath("fw.rom"));
        QVERIFY(rom.open(QIODevice::WriteOnly));
        // Twenty full blocks of 1024 bytes and a rest of 5 bytes, which takes a block of its own:
        // 21 in all.
        rom.write(QByteArray(20 * 1024 + 5, '\x5A'));
        rom.close();
        CliOutput r = cli(sim({"--lang", "en", "firmware", rom.fileName()}));
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("21 blocks written."));
        // The option counts blocks from 0 and the message from 1, so a failure at 7 is told as
        // block 8.
        r = cli(sim({"--sim-fail-firmware-block", "7", "firmware", rom.fileName()}));
        QCOMPARE(r.code, 5);
        QVERIFY(r.err.contains("Ошибка записи ПО в блоке 8"));
        QVERIFY(!r.err.contains('\r')); // no progress bar when standard error is not a terminal
        // Number 20 is the short last block. An upload that checked the answers only before
        // sending the next block would report success here.
        r = cli(sim({"--sim-fail-firmware-block", "20", "firmware", rom.fileName()}));
        QCOMPARE(r.code, 5); // the last block's failure is a failure too
        QVERIFY(r.err.contains("Ошибка записи ПО в блоке 21"));
    }

    // On a terminal the bar shows the rate and the time left; Ctrl-C ends the upload between two
    // blocks, says how many of how many were written and that the upload may be needed again.
    void firmwareInterruptedOnATerminal() {
        QFile rom(dir.filePath("slow.rom"));
        QVERIFY(rom.open(QIODevice::WriteOnly));
        // 200 blocks at a simulated delay of 10 ms leave enough time to interrupt the upload while
        // it runs.
        rom.write(QByteArray(200 * 1024, '\x5A'));
        rom.close();
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        QProcess p;
        // Only standard error is put on the terminal, as that is where the bar is drawn.
        p.setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
        p.start(QStringLiteral(TROVIK_CLI),
                sim({"--lang", "en", "--sim-latency", "10", "firmware", rom.fileName()}));
        QVERIFY(p.waitForStarted());
        QByteArray err;
        const auto readTerminal = [&] {
            char chunk[4096];
            for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
                err.append(chunk, n);
        };
        // Waits until the bar shows a rate, for about 10 seconds at most. The short
        // waitForFinished serves as the pause, and the terminal is read on each pass so that the
        // tool does not block on it.
        for (int i = 0; i < 1000 && !err.contains("blocks/s"); ++i) {
            p.waitForFinished(10);
            readTerminal();
        }
        QVERIFY2(err.contains("blocks/s") && err.contains(" left"), err.constData());
        ::kill(pid_t(p.processId()), SIGINT);
        // The outcome is kept first, so that a tool that does not stop is killed before QVERIFY
        // leaves the test; otherwise it would go on running after the failure.
        const bool ended = p.waitForFinished(20000);
        if (!ended) p.kill();
        QVERIFY(ended);
        // The closing message came after the last read in the loop. It has to be fetched before
        // the ends are closed, since the expression below looks for it.
        readTerminal();
        ::close(terminal);
        ::close(master);
        // A normal exit with 130 = 128 + 2 shows that the tool handled SIGINT itself. Being killed
        // by the signal would be reported as a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130);
        const QRegularExpressionMatch told =
            QRegularExpression(
                QStringLiteral("Stopped: (\\d+) of 200 blocks written\\. The tracker may need the "
                               "upload again\\."))
                .match(QString::fromUtf8(err));
        QVERIFY2(told.hasMatch(), err.constData());
        // Both bounds are strict: the bar had already shown a rate, so blocks were written, and
        // 200 would mean that the signal did not cut the upload short.
        QVERIFY(told.captured(1).toInt() > 0 && told.captured(1).toInt() < 200);
    }

    // -o never replaces a device or a pipe, and a failed write is exit 6 with the old file kept.
    void outputTargets_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("code");
        // Both commands end in -o, and the test appends the target, so the same targets can be
        // tried with either.
        const QStringList read{"settings", "read", "-o"}, archive{"--sim-blocks", "2", "archive", "-o"};
        QTest::newRow("settings to the null device") << read << "/dev/null" << 0;
        QTest::newRow("settings to a full device") << read << "/dev/full" << 6;
        QTest::newRow("archive to the null device") << archive << "/dev/null" << 0;
        // Opening a pipe for writing would wait for a reader. The expected result is an error, not
        // a tool that hangs.
        QTest::newRow("settings to a pipe nobody reads") << read << "fifo" << 6;
        QTest::newRow("settings to a full disk") << read << "full disk" << 6;
        QTest::newRow("archive to a full disk") << archive << "full disk" << 6;
    }
    void outputTargets() {
        QFETCH(QStringList, command);
        QFETCH(QString, target);
        QFETCH(int, code);
        QTemporaryDir here;
        SmallDisk disk;
        QString path = target;
        if (target == "fifo") path = makeFifo(here, target);
        // The old file is written while there is still room and the disk is filled afterwards. In
        // the other order there would be nothing to lose and the test would show nothing.
        if (target == "full disk") {
            if (!disk.mounted()) QSKIP("mounting a small filesystem needs root");
            path = disk.filePath("old");
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("yesterday");
            old.close();
            disk.fill();
        }
        const QFileInfo before(path);
        const CliOutput r = cli(sim(command + QStringList{path}));
        QCOMPARE(r.code, code);
        // A message about a failed write names the path as it was given.
        if (code) QVERIFY2(r.err.contains(path.toUtf8()), r.err.constData());
        const QFileInfo after(path);
        QCOMPARE(after.isFile(), before.isFile());
        // The new content did not fit, and the file from before must be there with its old bytes,
        // neither cut short nor emptied.
        if (target == "full disk") {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("yesterday"));
        }
    }

    // What goes to standard output and cannot be written there (a full device) is an error, not
    // a success with the output lost.
    void standardOutputToAFullDevice_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("status") << sim({"--lang", "en", "status"});
        // This test starts the tool without cli(), which would supply a folder for the history.
        // The database is therefore named outright, to stay out of the home of whoever runs the
        // tests.
        QTest::newRow("history") << QStringList{"--lang", "en", "--database", dir.filePath("out.sqlite"),
                                                "history"};
        QTest::newRow("help") << QStringList{"--lang", "en", "status", "--help"};
    }
    void standardOutputToAFullDevice() {
        QFETCH(QStringList, args);
        QProcess p;
        // Every write to /dev/full fails with "no space left". cli() cannot be used for this, as
        // it collects standard output through a pipe.
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(TROVIK_CLI), args);
        QVERIFY(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 6);
        QVERIFY2(err.contains("Standard output could not be written: No space left on device"),
                 err.constData());
    }

    // Every new file that can hold a password, or is handed to support, is its owner's alone,
    // whatever the umask lets others read.
    void newFilesWithSecretsArePrivate_data() {
        // %2 stands for a settings file that the row reads as its source.
        QTest::addColumn<QStringList>("args"); // %1: the file made
        QTest::addColumn<QString>("name");
        QTest::newRow("settings read") << QStringList{"settings", "read", "-o", "%1"} << "read.tcfg";
        QTest::newRow("settings set")
            << QStringList{"settings", "set", "%2", "server2.port=8080", "-o", "%1"} << "set.tcfg";
        QTest::newRow("bundle") << QStringList{"bundle", "-o", "%1", "--seconds", "0.2"}
                                << "unit.trovik-bundle";
        QTest::newRow("recording") << QStringList{"--record", "%1", "status", "--count", "1"}
                                   << "session.trec";
    }
    void newFilesWithSecretsArePrivate() {
        QFETCH(QStringList, args);
        QFETCH(QString, name);
        const QString source = dir.filePath("source.tcfg");
        // The source is read from the simulated tracker once and then serves the later rows too.
        if (!QFile::exists(source)) QCOMPARE(cli(sim({"settings", "read", "-o", source})).code, 0);
        const QString path = dir.filePath(name);
        // The rule is about new files. One left from an earlier run could keep the mode it had,
        // and the check would say nothing about how the tool creates it.
        QFile::remove(path);
        for (QString& a : args)
            a = a.replace("%1", path).replace("%2", source);
        const CliOutput r = cli(sim({"--sim-blocks", "2"}) + args);
        QVERIFY2(r.code == 0, r.err.constData());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Only the nine permission bits are compared. Under the common umask 022 a file created
        // without special care would have 0644 and fail here.
        QCOMPARE(info.st_mode & 0777, 0600u);
    }

    // Every file the tool reads: no pipe, device or oversized file is read, and none hangs.
    void inputsRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("said");
        const QByteArray notRegular("not a regular file");
        QTest::newRow("show endless zeros")
            << QStringList{"settings", "show", "/dev/zero"} << 6 << notRegular;
        QTest::newRow("show a pipe") << QStringList{"settings", "show", "@fifo"} << 6 << notRegular;
        // The first operand can be read, so the message has to come from the second, /dev/urandom.
        QTest::newRow("diff random") << QStringList{"settings", "diff", "@a", "/dev/urandom"} << 6
                                     << notRegular;
        QTest::newRow("simulator settings")
            << sim({"--sim-settings", "/dev/zero", "status"}) << 6 << notRegular;
        QTest::newRow("simulator flash") << sim({"--sim-flash", "@fifo", "status"}) << 6 << notRegular;
        QTest::newRow("archive settings")
            << sim({"--settings", "/dev/urandom", "archive", "-o", "@out.csv"}) << 6 << notRegular;
        QTest::newRow("firmware pipe") << sim({"firmware", "@fifo"}) << 6 << notRegular;
        QTest::newRow("firmware empty") << sim({"firmware", "@empty"}) << 6 << QByteArray("empty");
        // The rows about the password file also name an output, so the check at the end can tell
        // that nothing was written before the password was known to be unusable.
        QTest::newRow("password pipe")
            << sim({"--sim-password", "pw", "--password-file", "@fifo", "settings", "read", "-o", "@p.tcfg"})
            << 6 << notRegular;
        QTest::newRow("password file missing")
            << sim({"--sim-password", "pw", "--password-file", "@gone", "settings", "read", "-o", "@p.tcfg"})
            << 6 << QByteArray("gone");
        QTest::newRow("password too long")
            << sim({"--sim-password", "pw", "--password-file", "@long", "settings", "read", "-o", "@p.tcfg"})
            << 6 << QByteArray("longer than a control password");
        QTest::newRow("write an empty file")
            << sim({"settings", "write", "@empty"}) << 6 << QByteArray("--force");
        // The file starts with the letter x, which is not the report ID that a settings file
        // begins with. Its short length alone is not what the message is about.
        QTest::newRow("write another kind of file")
            << sim({"settings", "write", "@long"}) << 6 << QByteArray("settings report ID");
        // The template goes to every unit: refused before the first, as settings write refuses it.
        QTest::newRow("provision an empty template")
            << sim({"--sim-units", "1", "provision", "@empty"}) << 6 << QByteArray("--force");
        QTest::newRow("provision another kind of file")
            << sim({"--sim-units", "1", "provision", "@long"}) << 6 << QByteArray("settings report ID");
    }
    void inputsRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, said);
        // A word that starts with @ is a file in this fresh folder. Some of these names are
        // created below and others, such as "gone", on purpose are not.
        QTemporaryDir here;
        makeFifo(here, "fifo");
        QFile(here.filePath("empty")).open(QIODevice::WriteOnly);
        QFile a(here.filePath("a"));
        QVERIFY(a.open(QIODevice::WriteOnly));
        // As long as a settings file and filled with one byte value; it only serves as the
        // readable side of the comparison with /dev/urandom.
        a.write(QByteArray(505, '\n'));
        a.close();
        QFile longLine(here.filePath("long"));
        QVERIFY(longLine.open(QIODevice::WriteOnly));
        // 30 letters and a newline: too long for a password and not a settings file, which gives
        // the rows for both uses one file.
        longLine.write(QByteArray(30, 'x') + '\n');
        longLine.close();
        for (QString& arg : args)
            if (arg.startsWith('@')) arg = here.filePath(arg.mid(1));
        const CliOutput r = cli(QStringList{"--lang", "en"} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), r.err.constData());
        // A refused input must not leave an output behind. No row expects success, so the check
        // applies to all of them.
        QVERIFY(!QFile::exists(here.filePath("out.csv")) && !QFile::exists(here.filePath("p.tcfg")));
        // "Plug in" begins the line with which provision asks for a unit. Its absence shows that
        // the template was refused before that.
        QVERIFY(!r.err.contains("Plug in"));
    }

    // A file that is not a configuration file goes only with --force, and then as the window
    // would send it.
    void settingsWriteForced() {
        QFile empty(dir.filePath("forced.tcfg"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // The same empty file is refused without --force in inputsRefused. With it the write goes
        // through, and the read-back still has to match what was sent.
        const CliOutput r = cli(sim({"--lang", "en", "settings", "write", "--force", empty.fileName()}));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("the read-back matches"), r.err.constData());
    }

    // No valid recent record: its own exit code, and an older file of that name is left alone.
    void archiveWithNothingToShow() {
        QFile none(dir.filePath("no-records.bin"));
        // An empty file as the source of the recent records makes a tracker that answers the
        // download but has no recent record to give.
        QVERIFY(none.open(QIODevice::WriteOnly));
        none.close();
        const QString csv = dir.filePath("yesterday.csv");
        QFile old(csv);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("yesterday");
        old.close();
        const CliOutput r = cli(sim({"--lang", "en", "--sim-recent", none.fileName(), "archive", "-o", csv}));
        // 7 sets this case apart from a failed download (5) and from a file that cannot be written
        // (6), so a script can treat an empty tracker on its own.
        QCOMPARE(r.code, 7);
        QVERIFY(r.err.contains("no valid recent record"));
        // The file is read again after the run. Had the tool opened it for writing before it knew
        // that there was something to write, it would be empty now.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("yesterday"));
    }

    // Every usage error says what was wrong (exit 2); a lost tracker is said, not only exit 5.
    void errorsSayWhy_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("wait not a number")
            << QStringList{"--wait", "abc", "status"} << 2 << QByteArray("--wait");
        // Conversions from text to a number commonly accept "nan", so a check that the conversion
        // succeeded is not enough.
        QTest::newRow("seconds nan") << QStringList{"log", "--seconds", "nan"} << 2
                                     << QByteArray("--seconds");
        QTest::newRow("count zero") << QStringList{"status", "--count", "0"} << 2 << QByteArray("--count");
        QTest::newRow("simulator version")
            << sim({"--sim-firmware", "300.0", "status"}) << 2 << QByteArray("--sim-firmware");
        // 1e300 is a valid number but no usable time. It has to be refused as an option and not
        // overflow later, when it is turned into a delay.
        QTest::newRow("simulator seconds")
            << QStringList{"--simulate", "--sim-appear-after", "1e300", "status"} << 2
            << QByteArray("--sim-appear-after");
        QTest::newRow("show version")
            << QStringList{"settings", "show", "x.tcfg", "--firmware", "10"} << 2 << QByteArray("--firmware");
        QTest::newRow("group alone") << QStringList{"settings"} << 2
                                     << QByteArray("read|write|show|keys|get|set|diff");
        QTest::newRow("missing file name")
            << QStringList{"settings", "show"} << 2 << QByteArray("takes 1 operand(s) after it, 0 given");
        QTest::newRow("missing output") << QStringList{"archive"} << 2 << QByteArray("--output");
        QTest::newRow("unknown format")
            << QStringList{"archive", "-o", "x", "--format", "xlsx"} << 2 << QByteArray("--format takes csv");
        // The form is right and the day does not exist, so the date has to be checked and not just
        // its pattern.
        QTest::newRow("no such date") << QStringList{"archive", "-o", "x", "--from", "2025-02-30"} << 2
                                      << QByteArray("--from takes a date");
        // A time with a zone is refused and not converted, because the bounds are compared with
        // the times as the table shows them.
        QTest::newRow("time with a zone") << QStringList{"archive", "--summary", "--to", "2025-12-05T14:00Z"}
                                          << 2 << QByteArray("--to takes a date");
        // The later bound is typed to the minute and the earlier one to the day; 23:59 on the 5th
        // ends before the 6th begins, so the order is wrong whatever the precision.
        QTest::newRow("from after to")
            << QStringList{"archive", "--summary", "--from", "2025-12-06", "--to", "2025-12-05T23:59"} << 2
            << QByteArray("is later than --to");
        QTest::newRow("summary and a format")
            << QStringList{"archive", "--summary", "--format", "gpx"} << 2 << QByteArray("takes no --format");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << QByteArray("Unknown command");
        QTest::newRow("a line of no units")
            << sim({"--sim-units", "0", "status"}) << 2 << QByteArray("--sim-units");
        QTest::newRow("a pace that is no number")
            << sim({"--sim-latency", "4ms", "status"}) << 2 << QByteArray("takes MS or MS,JITTER");
        QTest::newRow("a pace of three parts")
            << sim({"--sim-latency", "4,1,1", "status"}) << 2 << QByteArray("--sim-latency takes");
        QTest::newRow("a negative jitter")
            << sim({"--sim-latency", "4,-1", "status"}) << 2 << QByteArray("--sim-latency takes");
        // A value of 100000 letters comes back as its first 64 with an ellipsis, which keeps the
        // message readable.
        QTest::newRow("a value echoed by its start")
            << QStringList{"archive", "-o", "x", "--format", QString(100000, 'x')} << 2
            << QByteArray("(got \"" + QByteArray(64, 'x') + "…\")");
        // The output is the null device, so the failure can come only from the download.
        QTest::newRow("archive stopped at a block")
            << sim({"--sim-fail-block", "2", "archive", "-o", "/dev/null"}) << 5
            << QByteArray("The archive download failed: stopped at block 2, the tracker did not answer.");
        QTest::newRow("lost during log")
            << sim({"--sim-unplug-after", "1", "log"}) << 5 << QByteArray("The tracker was lost.");
        // A thousand reports are asked for so that the command is still busy when the tracker goes
        // after a second; a small count might finish before that.
        QTest::newRow("lost during status") << sim({"--sim-unplug-after", "1", "status", "--count", "1000"})
                                            << 5 << QByteArray("The tracker was lost.");
    }
    void errorsSayWhy() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, said);
        const CliOutput r = cli(QStringList{"--lang", "en"} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), r.err.constData());
    }

    // SIGINT, SIGTERM and SIGHUP end the tool promptly with 128 + the signal, wherever it waits,
    // and the terminal gets its echo back.
    void signalsEndPromptly_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("prompt"); // standard input is a terminal asking for the password
        QTest::addColumn<int>("signal");
        // The simulated tracker wants a password and none is given, so the command stops at its
        // prompt. The output goes to the null device, as nothing is meant to be written.
        const QStringList read =
            sim({"--lang", "en", "--sim-password", "pw", "settings", "read", "-o", "/dev/null"});
        QTest::newRow("Ctrl-C at the password") << read << true << SIGINT;
        QTest::newRow("terminate at the password") << read << true << SIGTERM;
        QTest::newRow("hang-up at the password") << read << true << SIGHUP;
        // With ten minutes until the tracker comes and as much patience, the signal is certain to
        // meet the tool while it waits.
        QTest::newRow("Ctrl-C waiting for a tracker")
            << QStringList{"--simulate", "--sim-appear-after", "600", "--wait", "600", "status"} << false
            << SIGINT;
        QTest::newRow("terminate during the log") << sim({"log"}) << false << SIGTERM;
    }
    void signalsEndPromptly() {
        QFETCH(QStringList, args);
        QFETCH(bool, prompt);
        QFETCH(int, signal);
        // The terminal is opened for every row, but only the rows with `prompt` connect the tool
        // to it. For the others the echo check at the end looks at a terminal that nobody changed.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the variable set the tool would not ask, and the rows about the prompt would wait
        // for nothing.
        env.remove("TROVIK_PASSWORD");
        p.setProcessEnvironment(env);
        if (prompt) p.setChildProcessModifier([terminal] { ::dup2(terminal, STDIN_FILENO); });
        p.start(QStringLiteral(TROVIK_CLI), args);
        QVERIFY(p.waitForStarted());
        // Until it waits where the row says: at the prompt, or past installing its handlers.
        QByteArray err;
        // Waits up to about 20 seconds and gathers standard error on the way, since the prompt
        // appears there.
        for (int i = 0; i < 2000; ++i) {
            p.waitForReadyRead(10);
            err += p.readAllStandardError();
            // A signal that comes before the tool has installed its handler would kill it by
            // default, and the test would fail on a crash. The prompt comes late enough to stand
            // for the handler; the other rows ask catches(), and the log row also waits until
            // lines have come out.
            const bool handled = catches(p.processId(), signal);
            if (prompt ? err.contains("Password:") : handled && (args.last() != "log" || p.bytesAvailable()))
                break;
        }
        ::kill(pid_t(p.processId()), signal);
        const bool ended = p.waitForFinished(20000);
        if (!ended) p.kill();
        QVERIFY(ended);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The codes are 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
        QCOMPARE(p.exitCode(), 128 + signal);
        // The test still holds its own descriptor of the terminal, so the settings the tool left
        // behind can be read after its end. The password prompt turns the echo off, and an
        // interrupted prompt that does not turn it on again would leave the user typing blind.
        termios settings{};
        QCOMPARE(::tcgetattr(terminal, &settings), 0);
        QVERIFY(settings.c_lflag & ECHO);
        ::close(terminal);
        ::close(master);
    }

    // Once the command's file is whole, a signal comes too late to stop anything: the command
    // tells what it wrote and ends as it would have (0), not with 128 + the signal. Its standard
    // error is a full pipe, so that it waits, with the file written, to tell so.
    void signalAfterTheFileIsWhole_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("told");
        // "@" is replaced by the path of the row's file in a fresh folder. This is the one row
        // whose tracker has a password, which comes from the environment.
        QTest::newRow("report, Ctrl-C")
            << sim({"--lang", "en", "--sim-password", "4321", "--sim-blocks", "6", "report", "-o", "@"})
            << "unit.pdf" << SIGINT << QByteArray("Report written: ");
        QTest::newRow("archive, terminate")
            << sim({"--lang", "en", "--sim-blocks", "6", "archive", "-o", "@"}) << "unit.csv" << SIGTERM
            << QByteArray(" rows written. SIM2 columns: from the tracker's settings record.");
        // The range option stands before the command. The last column is the line this command
        // writes about the range.
        QTest::newRow("archive summary, hang-up")
            << sim({"--lang", "en", "--sim-blocks", "6", "--from", "2025-12-10", "archive", "--summary", "-o",
                    "@"})
            << "summary.txt" << SIGHUP << QByteArray("--from/--to left out ");
    }
    void signalAfterTheFileIsWhole() {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(int, signal);
        QFETCH(QByteArray, told);
        QTemporaryDir here;
        const QString path = here.filePath(file);
        args.replaceInStrings(QStringLiteral("@"), path);
        // The pipe is the tool's standard error. The close-on-exec flag leaves the child with only
        // the copy that dup2 makes, so it holds no reading end of its own.
        int error[2];
        QVERIFY(::pipe2(error, O_CLOEXEC) == 0);
        // Filled to the brim: the tool's first line on standard error waits for the test to read.
        ::fcntl(error[1], F_SETPIPE_SZ, 4096);
        ::fcntl(error[1], F_SETFL, O_NONBLOCK);
        // The pipe is cut to 4096 bytes and filled one byte at a time until a write would block,
        // so not a single byte is free. Blocking mode is restored afterwards because the flag
        // belongs to the open pipe and the child shares it; without that the tool's write would
        // fail instead of waiting.
        while (::write(error[1], "#", 1) == 1) {
        }
        ::fcntl(error[1], F_SETFL, 0);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TROVIK_PASSWORD"), QStringLiteral("4321"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), testDataHome());
        // Qt's own warnings (no runtime folder, what the offscreen platform cannot do) would fill
        // the pipe before the file is written.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), here.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.warning=false"));
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([out = error[1]] { ::dup2(out, STDERR_FILENO); });
        p.start(QStringLiteral(TROVIK_CLI), args);
        QVERIFY(p.waitForStarted());
        ::close(error[1]);
        // Polls for up to 30 seconds and gives up early if the tool ends, because a file that is
        // not there by then will not come.
        for (int i = 0; i < 3000 && !QFileInfo::exists(path) && p.state() == QProcess::Running; ++i)
            p.waitForFinished(10);
        // Together these two checks set the scene: the file exists and the tool still runs. If it
        // had already ended, the signal would reach nothing and the test would prove nothing.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(p.state(), QProcess::Running); // waiting to tell what it wrote
        ::kill(pid_t(p.processId()), signal);
        // Reading the pipe frees the tool's waiting write. The loop ends at end of file, which
        // comes when the tool exits, because the test closed its own writing end after the start.
        QByteArray err;
        char chunk[4096];
        for (ssize_t n; (n = ::read(error[0], chunk, sizeof chunk)) > 0;)
            err.append(chunk, n);
        ::close(error[0]);
        QVERIFY(p.waitForFinished(20000));
        // The filler is taken out, which leaves the tool's own words. None of the expected texts
        // holds this character.
        err.replace('#', "");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The signal was delivered while the tool waited, and the code is still 0 and not 128 +
        // the signal.
        QVERIFY2(p.exitCode() == 0, err.constData());
        QVERIFY2(err.contains(told), err.constData());
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void archiveMatchesTheWindowExport() {
        // The list serves both sides: the tool gets it as arguments, and the simulator behind the
        // window is built from it below.
        const QStringList simArgs{"--simulate", "--sim-appear-after", "0", "--sim-blocks", "40"};
        const QString cliCsv = dir.filePath("cli.csv");
        CliOutput r = cli(simArgs + QStringList{"--wait", "2", "archive", "-o", cliCsv});
        QCOMPARE(r.code, 0);
        // A download that fails at block 3 ends with 5 and leaves no file, not even one with the
        // rows fetched before the failure.
        QCOMPARE(cli(simArgs + QStringList{"--wait", "2", "--sim-fail-block", "3", "archive", "-o",
                                           dir.filePath("f.csv")})
                     .code,
                 5);
        QVERIFY(!QFile::exists(dir.filePath("f.csv")));

        QCommandLineParser parser;
        addSimulatorOptions(parser);
        QVERIFY(parser.parse(QStringList{"trovik"} + simArgs));
        auto tracker = *makeSimulatorFromOptions(parser);
        tracker->setAutoReports(false);
        TMainForm w(*tracker);
        // The window's timer is stopped and its handler called once by hand, so the window takes
        // its step at a known moment and not while the test compares.
        w.Timer1->stop();
        w.Timer1Timer();
        const QString windowCsv = dir.filePath("window.csv");
        // The script is prepared before the click, because the click opens dialogs that wait for
        // an answer. done() then confirms that the script was played to its end.
        ModalScript script;
        script.exportArchive(windowCsv);
        w.Button6Click();
        QVERIFY(script.done());
        QFile a(cliCsv), b(windowCsv);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray fromCli = a.readAll();
        // At least 40 * 17 * 50 = 34000 bytes are wanted. Without a floor, two files that both
        // lack their rows would compare equal.
        QVERIFY(fromCli.size() > 40 * 17 * 50);
        QCOMPARE(fromCli, b.readAll());
    }

    // Each format from the same download: csv as without --format, the track as the window's
    // track export writes those records, JSON an object per record with typed values.
    void archiveFormats_data() {
        QTest::addColumn<QString>("format");
        for (const char* f : {"csv", "gpx", "kml", "geojson", "json"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void archiveFormats() {
        QFETCH(QString, format);
        const ArchiveTable& t = smallArchive();
        // The comparisons below walk over the table, and with an empty one they would pass without
        // checking anything.
        QVERIFY(t.records.size() > 100);
        const QString path = dir.filePath("archive." + format);
        const CliOutput r = cli(sim(SmallArchive + QStringList{"archive", "--format", format, "-o", path}));
        QCOMPARE(r.code, 0);
        const QByteArray bytes = readAll(path);
        if (format == "csv") {
            const QString plain = dir.filePath("plain.csv");
            QCOMPARE(cli(sim(SmallArchive + QStringList{"archive", "-o", plain})).code, 0);
            QCOMPARE(bytes, readAll(plain));
            // One line end per row and one for the line of titles, so the file cannot have lost a
            // row or split one.
            QCOMPARE(bytes.count("\r\n"), qsizetype(t.rowCount()) + 1);
        } else if (format == "json") {
            QJsonParseError error;
            const QJsonArray list = QJsonDocument::fromJson(bytes, &error).array();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(size_t(list.size()), t.records.size());
            for (size_t i = 0; i < t.records.size(); ++i) {
                const uint8_t* record = t.records[i].data();
                // The formatted row serves as the reference for which values exist: where the
                // table leaves a cell empty, the object must not have the key, and where it has
                // text the key must be there.
                const QStringList cells = FormatArchiveRow(record, t.sim2InUse, Language::Russian);
                const QJsonObject o = list[qsizetype(i)].toObject();
                QCOMPARE(o["record"].toInteger(), qint64(recordNumber(record)));
                const QString time = o["time"].toString();
                QVERIFY2(time.endsWith("+03:00"), qPrintable(time)); // the tests' TZ, as the table shows
                // The text carries its offset from UTC, so parsing it gives back the seconds the
                // record holds, whatever zone the time is shown in.
                QCOMPARE(QDateTime::fromString(time, Qt::ISODate).toSecsSinceEpoch(),
                         qint64(recordTime(record)));
                QCOMPARE(o["battery_v"].toDouble(), batteryVolts(record));
                // The default of -1000 is what an absent key or a value of another type gives.
                // With the usual default 0, a record at 0 degrees would pass without its key.
                QCOMPARE(o["temperature_c"].toInt(-1000), temperatureCelsius(record));
                QVERIFY(o["sent"].isBool());
                // Columns of the table by number: 20 is filled when the record was sent, 8 is the
                // latitude, 14 the first signal quality and 7 the errors. A change in the table's
                // columns has to be followed here and in the summary tests.
                QCOMPARE(o["sent"].toBool(), !cells.at(20).isEmpty());
                QCOMPARE(o.contains("latitude"), !cells.at(8).isEmpty());
                QCOMPARE(o.contains("csq1"), !cells.at(14).isEmpty());
                QCOMPARE(o["errors"].toString(), cells.at(7).trimmed());
            }
        } else {
            // The track export takes the rows to write as a list; 0 to rowCount() - 1 stands for
            // the whole table, as the tool exports it when no range is given.
            std::vector<int> rows(size_t(t.rowCount()));
            std::iota(rows.begin(), rows.end(), 0);
            const TrackFile file = trackFile(format == "gpx"   ? TrackFormat::Gpx
                                             : format == "kml" ? TrackFormat::Kml
                                                               : TrackFormat::GeoJson,
                                             t, rows, Language::Russian);
            // A track without points would be equal on both sides as well and would show nothing
            // about the coordinates.
            QVERIFY(file.points > 0);
            QCOMPARE(bytes, file.bytes);
            // Records that have no valid coordinates are not written to a track, and their number
            // is told on standard error. The text is Russian because cli() chose the language.
            const QByteArray told =
                "записей без верных координат оставлено в стороне: " + QByteArray::number(file.leftOut) + ".";
            QVERIFY2(r.err.contains(told), r.err.constData());
        }
    }

    // --from and --to keep the records of the range, both ends included, as the table shows
    // their times; typed to the minute or the day, --to takes in the whole of it. The summary
    // counts the same records.
    void archiveTimeRange_data() {
        QTest::addColumn<QString>("form"); // the bounds typed in this form
        QTest::addColumn<bool>("from");
        QTest::addColumn<bool>("to");
        QTest::newRow("seconds") << "yyyy-MM-ddTHH:mm:ss" << true << true;
        QTest::newRow("minutes, a blank between") << "yyyy-MM-dd HH:mm" << true << true;
        QTest::newRow("days") << "yyyy-MM-dd" << true << true;
        QTest::newRow("from only") << "yyyy-MM-ddTHH:mm" << true << false;
        QTest::newRow("to only") << "yyyy-MM-ddTHH:mm" << false << true;
    }
    void archiveTimeRange() {
        QFETCH(QString, form);
        QFETCH(bool, from);
        QFETCH(bool, to);
        std::vector<uint32_t> times;
        for (const ArchiveRecord& r : smallArchive().records)
            times.push_back(recordTime(r.data()));
        // After sorting, the bounds can be taken from the first and the second third. Of 120 times
        // they would be numbers 40 and 80, with records outside on both sides.
        std::sort(times.begin(), times.end());
        // As typed, the times compare as texts do.
        const auto typed = [&](uint32_t time) { return shownOfDeviceTime(time).toString(form); };
        const QString first = typed(times[times.size() / 3]), last = typed(times[times.size() * 2 / 3]);
        QStringList range;
        if (from) range << "--from" << first;
        if (to) range << "--to" << last;
        // The time of each record is cut to the precision of the bound before the comparison.
        // Typed to the minute, 14:07:59 becomes 14:07 and is not later than a --to of 14:07, which
        // gives the whole minute. The year comes first in these forms, so comparing texts is
        // comparing times.
        const auto expected = std::count_if(times.begin(), times.end(), [&](uint32_t time) {
            return (!from || typed(time) >= first) && (!to || typed(time) <= last);
        });
        QVERIFY(expected > 0);
        // Only the bounds typed to the second are sure to leave records out. Bounds typed to the
        // day may take in the whole small archive.
        if (form.endsWith("ss")) QVERIFY(size_t(expected) < times.size());

        const QString csv = dir.filePath("range.csv");
        CliOutput r = cli(sim(SmallArchive + QStringList{"archive", "-o", csv} + range));
        QCOMPARE(r.code, 0);
        QCOMPARE(readAll(csv).count("\r\n"), qsizetype(expected) + 1);
        QVERIFY2(r.err.contains("Записано строк: " + QByteArray::number(qint64(expected)) + "."),
                 r.err.constData());
        // The summary is run with the same bounds and has to count the same records as the file
        // has rows.
        r = cli(sim(SmallArchive + QStringList{"--lang", "en", "archive", "--summary"} + range));
        QCOMPARE(r.code, 0);
        QCOMPARE(keyValues(r.out).value("Records"), QString::number(expected));
    }

    // A range no record is in: files with no record (the CSV its titles), told, and no error.
    void archiveEmptyRange() {
        // A year far past the simulated records but still within what a 32-bit time can hold. The
        // case beyond that has a test of its own below.
        const QStringList later{"--from", "2105-01-01"};
        const QString csv = dir.filePath("none.csv"), json = dir.filePath("none.json");
        CliOutput r = cli(sim(SmallArchive + QStringList{"archive", "-o", csv} + later));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("Записано строк: 0."), r.err.constData());
        QCOMPARE(readAll(csv).count("\r\n"), qsizetype(1));
        QCOMPARE(cli(sim(SmallArchive + QStringList{"archive", "--format", "json", "-o", json} + later)).code,
                 0);
        QJsonParseError error;
        QVERIFY(QJsonDocument::fromJson(readAll(json), &error).array().isEmpty());
        // An unreadable text would also give an empty array, so the parser's verdict is checked as
        // well: the file must be valid JSON that holds an empty list.
        QCOMPARE(error.error, QJsonParseError::NoError);
        r = cli(sim(SmallArchive + QStringList{"--lang", "en", "archive", "--summary"} + later));
        QCOMPARE(r.code, 0);
        // The whole output is compared. With no record there are no first and last times and no
        // extremes, and their lines must not appear with made-up values.
        QCOMPARE(r.out, QByteArray("Records: 0\n"));
    }

    // A range wholly after the last time a tracker can record holds nothing, not that last time.
    void archiveRangeBeyondTheTrackersTimes() {
        QFile recent(dir.filePath("last-second.bin"));
        QVERIFY(recent.open(QIODevice::WriteOnly));
        // UINT32_MAX seconds after 1970 is 7 February 2106, the last moment such a record can
        // hold. The other record lies in December 2025.
        for (const SimRecord& r : {makeSimRecord(5, UINT32_MAX, 5), makeSimRecord(4, 1765000000, 4)})
            recent.write(reinterpret_cast<const char*>(r.data()), qint64(r.size()));
        recent.close();
        // With no blocks in the flash, the two records of the file are the whole archive, so the
        // counts below are 0, 1 or 2.
        const QStringList base = sim(
            {"--sim-recent", recent.fileName(), "--sim-blocks", "0", "--lang", "en", "archive", "--summary"});
        const auto records = [&](const QStringList& range) {
            return keyValues(cli(base + range).out)["Records"];
        };
        QCOMPARE(records({"--from", "2106-01-01"}), QStringLiteral("1"));
        // A bound in 2107 does not fit into 32 bits. Cut down to the largest value that does, it
        // would equal the last record's time and count it; the right answer is 0.
        QCOMPARE(records({"--from", "2107-01-01"}), QStringLiteral("0"));
        QCOMPARE(records({"--from", "2200-01-01", "--to", "2300-01-01"}), QStringLiteral("0"));
        // The mirror case before 1970: a negative time taken as unsigned would become a very large
        // one and let both records in.
        QCOMPARE(records({"--to", "1969-12-30"}), QStringLiteral("0"));
        QCOMPARE(records({"--from", "1900-01-01", "--to", "2300-01-01"}), QStringLiteral("2"));
    }

    // Without --settings the SIM2 columns follow the tracker's own record, read without asking its
    // password; --settings still decides. The line that tells what was written says which, in
    // either language.
    void archiveSim2Columns_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QString>("told");
        QTest::newRow("tracker ru") << "ru" << false
                                    << QStringLiteral("Столбцы SIM2: по настройкам трекера.");
        QTest::newRow("tracker en") << "en" << false
                                    << QStringLiteral("SIM2 columns: from the tracker's settings record.");
        QTest::newRow("file ru") << "ru" << true << QStringLiteral("Столбцы SIM2: по файлу %1.");
        QTest::newRow("file en") << "en" << true << QStringLiteral("SIM2 columns: from %1.");
    }
    void archiveSim2Columns() {
        QFETCH(QString, lang);
        QFETCH(bool, fromFile);
        QFETCH(QString, told);
        // The tracker's record uses SIM2; the file's does not.
        ArchiveTable expected = smallArchive();
        // The two sources have to disagree for the test to mean something: the tracker uses its
        // second SIM, and the file written below has the flags cleared.
        QVERIFY(expected.sim2InUse);
        SettingsRecord unused = plausibleRecord();
        unused.setU8(field::Sim2Flags, 0);
        const QString record = dir.filePath("sim2-unused.tcfg");
        QFile f(record);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(configurationFileBytes(unused)) > 0);
        f.close();
        const QString csv = dir.filePath("sim2.csv");
        // The simulated tracker has a password and the variable is removed below, yet the command
        // has to succeed: reading the record for the columns does not need it.
        QStringList args =
            SmallArchive + QStringList{"--lang", lang, "--sim-password", "Pw7", "archive", "-o", csv};
        if (fromFile) args << "--settings" << record;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TROVIK_PASSWORD"));
        const CliOutput r = cli(sim(args), env);
        QCOMPARE(r.code, 0);
        // Only the texts about a file hold %1, so the path is put in for them alone.
        QVERIFY2(QString::fromUtf8(r.err).contains(fromFile ? told.arg(record) : told), r.err.constData());
        const Language language = lang == "en" ? Language::English : Language::Russian;
        // The switch is set to what the chosen source says, and the file must equal the table
        // formatted with it.
        expected.sim2InUse = !fromFile;
        QCOMPARE(readAll(csv), archiveCsv(expected, language));
        // The counter-check: formatted with the other choice, the table must differ. Otherwise the
        // comparison above would pass whichever source the tool followed.
        expected.sim2InUse = fromFile;
        QVERIFY(readAll(csv) != archiveCsv(expected, language));
    }

    // The summary's figures against the downloaded records, and its cells as the table shows them.
    void archiveSummary() {
        const ArchiveTable& t = smallArchive();
        const CliOutput r = cli(sim(SmallArchive + QStringList{"--lang", "en", "archive", "--summary"}));
        QCOMPARE(r.code, 0);
        const QMap<QString, QString> s = keyValues(r.out);
        const auto cell = [&](const ArchiveRecord& record, int column) {
            return FormatArchiveRow(record.data(), t.sim2InUse, Language::Russian).at(column);
        };
        // Makes a comparison of two records out of a function that reads one value from a record,
        // so the oldest, the flattest and the coldest are found the same way.
        const auto by = [](auto value) {
            return [value](const ArchiveRecord& a, const ArchiveRecord& b) {
                return value(a.data()) < value(b.data());
            };
        };
        const auto [oldest, newest] = std::minmax_element(t.records.begin(), t.records.end(), by(recordTime));
        const auto [flattest, fullest] =
            std::minmax_element(t.records.begin(), t.records.end(), by(batteryVolts));
        const auto [coldest, warmest] =
            std::minmax_element(t.records.begin(), t.records.end(), by(temperatureCelsius));
        // The figures are checked against the records, and the cells against the table's own
        // formatting, so rounding and units have to agree with what the window shows.
        QCOMPARE(s.value("Records"), QString::number(t.records.size()));
        QCOMPARE(QDateTime::fromString(s.value("First"), Qt::ISODate).toSecsSinceEpoch(),
                 qint64(recordTime(oldest->data())));
        QCOMPARE(QDateTime::fromString(s.value("Last"), Qt::ISODate).toSecsSinceEpoch(),
                 qint64(recordTime(newest->data())));
        QCOMPARE(s.value("Battery min"), cell(*flattest, 2));
        QCOMPARE(s.value("Battery max"), cell(*fullest, 2));
        // The number stands before the first blank, ahead of its unit. The last voltage is only
        // bounded by the extremes, with half a hundredth to spare for the rounding to two
        // decimals.
        const double lastVolts = s.value("Battery last").section(' ', 0, 0).toDouble();
        QVERIFY(lastVolts >= batteryVolts(flattest->data()) - 0.005 &&
                lastVolts <= batteryVolts(fullest->data()) + 0.005);
        QCOMPARE(s.value("Temperature min"), cell(*coldest, 3));
        QCOMPARE(s.value("Temperature max"), cell(*warmest, 3));
        const auto sent = std::count_if(t.records.begin(), t.records.end(), [&](const ArchiveRecord& record) {
            return !cell(record, 20).isEmpty();
        });
        QVERIFY2(s.value("Sent").endsWith(QStringLiteral("(%1 of %2)").arg(sent).arg(t.records.size())),
                 qPrintable(s.value("Sent")));
        // The failures most noted first, each with the number of records whose "Errors" cell names it.
        QMap<QString, int> noted;
        // The errors cell holds words separated by blanks. Each adds one to its count, so a count
        // is the number of times the word was noted over the records.
        for (const ArchiveRecord& record : t.records)
            for (const QString& word : cell(record, 7).split(' ', Qt::SkipEmptyParts))
                ++noted[word];
        QVERIFY(!noted.isEmpty());
        const QStringList listed = s.value("Errors").split(QStringLiteral(", "));
        // The summary lists five at most, and fewer if fewer kinds were noted.
        QCOMPARE(listed.size(), std::min<qsizetype>(5, noted.size()));
        int previous = INT_MAX;
        for (const QString& entry : listed) {
            const int count = entry.section(' ', 1).toInt();
            // take() returns the count and removes the word. A word that the records do not hold
            // gives 0 and fails, and a word listed twice fails the second time.
            QCOMPARE(count, noted.take(entry.section(' ', 0, 0)));
            QVERIFY(count <= previous);
            previous = count;
        }
        // What take() left behind was not listed. With counts 9, 7, 7, 3, 2 and 1 the list ends at
        // 2, and the 1 that remains must not be larger than it.
        for (const int count : noted) // the words left out are noted no more often
            QVERIFY(count <= previous);
        // Russian, as the other data the tool prints, unless --lang en.
        const QByteArray russian = cli(sim(SmallArchive + QStringList{"archive", "--summary"})).out;
        QVERIFY2(russian.contains(QStringLiteral("Записей: %1\n").arg(t.records.size()).toUtf8()),
                 russian.constData());
    }

    // A flash of random bytes: the table keeps its records, the summary leaves them out and says
    // how many, and its figures are those of the sound records.
    void archiveSummaryOfADamagedFlash() {
        QFile flash(dir.filePath("random-flash.bin"));
        QVERIFY(flash.open(QIODevice::WriteOnly));
        // The fixed seed makes the same bytes on each run, so a failure can be repeated and the
        // bounds below do not depend on luck.
        QRandomGenerator random(8192);
        QByteArray bytes(8 * ArchiveBlockSize, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        flash.write(bytes);
        flash.close();
        const QStringList simulator{"--sim-flash", flash.fileName()};
        const ArchiveTable t = downloaded(simulator);
        // The same check of a record that is expected to decide for the tool divides the table
        // here, and the figures below come from the sound part only. A random record could
        // otherwise supply any extreme.
        std::vector<ArchiveRecord> sound;
        std::copy_if(t.records.begin(), t.records.end(), std::back_inserter(sound),
                     [](const ArchiveRecord& r) { return CheckArchiveRecord(r.data()); });
        const int leftOut = int(t.records.size() - sound.size());
        // Both groups have to have members: many damaged records to leave out, and at least one
        // sound record to take figures from.
        QVERIFY(leftOut > 100 && !sound.empty());

        const QString csv = dir.filePath("damaged.csv");
        CliOutput r = cli(sim(simulator + QStringList{"archive", "-o", csv}));
        QCOMPARE(r.code, 0);
        // The export does not sort out damaged records. Its rows are counted against the whole
        // table and not against the sound records.
        QCOMPARE(readAll(csv).count("\r\n"), qsizetype(t.rowCount()) + 1); // the table keeps them

        r = cli(sim(simulator + QStringList{"--lang", "en", "archive", "--summary"}));
        QCOMPARE(r.code, 0);
        const QMap<QString, QString> s = keyValues(r.out);
        QCOMPARE(s.value("Records"), QString::number(sound.size()));
        QCOMPARE(s.value("Left out"), QStringLiteral("%1 (checksum wrong or time missing)").arg(leftOut));
        const auto by = [](auto value) {
            return [value](const ArchiveRecord& a, const ArchiveRecord& b) {
                return value(a.data()) < value(b.data());
            };
        };
        const auto cell = [&](const ArchiveRecord& record, int column) {
            return FormatArchiveRow(record.data(), t.sim2InUse, Language::English).at(column);
        };
        const auto [oldest, newest] = std::minmax_element(sound.begin(), sound.end(), by(recordTime));
        const auto [flattest, fullest] = std::minmax_element(sound.begin(), sound.end(), by(batteryVolts));
        const auto [coldest, warmest] =
            std::minmax_element(sound.begin(), sound.end(), by(temperatureCelsius));
        QCOMPARE(s.value("First"), shownIsoTime(recordTime(oldest->data())));
        QCOMPARE(s.value("Last"), shownIsoTime(recordTime(newest->data())));
        QCOMPARE(s.value("Battery min"), cell(*flattest, 2));
        QCOMPARE(s.value("Battery max"), cell(*fullest, 2));
        QCOMPARE(s.value("Temperature min"), cell(*coldest, 3));
        QCOMPARE(s.value("Temperature max"), cell(*warmest, 3));
        // The total behind "of" is the number of sound records, so those left out do not lower the
        // share that was sent.
        QVERIFY2(s.value("Sent").endsWith(QStringLiteral(" of %1)").arg(sound.size())),
                 qPrintable(s.value("Sent")));

        const QByteArray russian = cli(sim(simulator + QStringList{"archive", "--summary"})).out;
        QVERIFY2(russian.contains(
                     QStringLiteral("Оставлено в стороне: %1 (неверна контрольная сумма или нет времени)\n")
                         .arg(leftOut)
                         .toUtf8()),
                 russian.constData());
        // A sound archive says nothing of it.
        QVERIFY(!cli(sim(SmallArchive + QStringList{"--lang", "en", "archive", "--summary"}))
                     .out.contains("Left out"));
    }

    // Nothing of the line starts while any input is unusable: no unit is touched.
    void provisionRefusedBeforeTheFirstUnit_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("said");
        // The template in this line is a good one, so whatever is refused must be what the row
        // adds behind it.
        const QStringList line = sim({"--lang", "en", "--sim-units", "2", "provision", "@t.tcfg"});
        QTest::newRow("units file, a quote left open")
            << line + QStringList{"--units", "@open.csv"} << 6
            << QByteArray("open.csv: the units file, line 2: the quote opened here is not closed");
        QTest::newRow("units file, a NUL byte")
            << line + QStringList{"--units", "@nul.csv"} << 6 << QByteArray("line 3: a NUL byte");
        // A report written over the template or the units file would destroy the input of the
        // line. The test compares both files afterwards.
        QTest::newRow("report is the template")
            << line + QStringList{"--report", "@t.tcfg"} << 6 << QByteArray("is the template");
        QTest::newRow("report is the units file")
            << line + QStringList{"--units", "@good.csv", "--report", "@good.csv"} << 6
            << QByteArray("is the --units file");
        QTest::newRow("report is a pipe")
            << line + QStringList{"--report", "@fifo"} << 6 << QByteArray("not a regular file");
        QTest::newRow("report is a device")
            << line + QStringList{"--report", "/dev/null"} << 6 << QByteArray("not a regular file");
        QTest::newRow("rows required without a units file")
            << line + QStringList{"--units-required"} << 2 << QByteArray("--units-required needs --units");
        QTest::newRow("a line of no units")
            << sim({"--lang", "en", "--sim-units", "0", "provision", "@t.tcfg"}) << 2
            << QByteArray("--sim-units");
    }
    void provisionRefusedBeforeTheFirstUnit() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, said);
        QTemporaryDir here;
        makeFifo(here, "fifo");
        const QByteArray templ = configurationFileBytes(plausibleRecord());
        // Writes one input file into the row's folder and checks that all of its bytes were taken.
        const auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(here.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        };
        put("t.tcfg", templ);
        put("open.csv", "device_id,sim1.apn\n10301,\"internet\n10302,x\n");
        // The length is given because the text holds a NUL, at which a plain C string would end:
        // 19 bytes of titles, 8 of the first row and 16 of the second make 43.
        put("nul.csv", QByteArray("device_id,sim1.apn\n10301,x\n10302,in\0ternet\n", 43));
        put("good.csv", "device_id,server1.port\n10301,30001\n");
        for (QString& arg : args)
            if (arg.startsWith('@')) arg = here.filePath(arg.mid(1));
        const CliOutput r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), r.err.constData());
        // The request for a tracker must not have been printed, which shows that the refusal came
        // before the first unit.
        QVERIFY(!r.err.contains("Plug in"));
        QCOMPARE(readAll(here.filePath("t.tcfg")), templ);
        QCOMPARE(readAll(here.filePath("good.csv")), QByteArray("device_id,server1.port\n10301,30001\n"));
    }

    // Ctrl-C or SIGTERM ends the line between units: the summary is told, every unit told as
    // written has its report line, and the exit code is the line's unless nothing ran.
    void provisionStopsAtASafePoint_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("waitFor"); // in standard error, before the signal
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("units"); // -1: as it happens (the signal races the first unit)
        QTest::addColumn<int>("code");  // for units > 0; nothing run: 128 + the signal
        // No unit comes within the time of the test, since this value follows the 0 from sim() on
        // the command line.
        const QStringList none{"--sim-appear-after", "600"};
        QTest::newRow("Ctrl-C waiting for the first tracker")
            << none << QByteArray("Plug in a tracker.") << SIGINT << 0 << 0;
        QTest::newRow("terminate waiting for the first tracker")
            << none << QByteArray("Plug in a tracker.") << SIGTERM << 0 << 0;
        QTest::newRow("Ctrl-C after a unit")
            << QStringList{} << QByteArray("written and verified") << SIGINT << 1 << 0;
        // The units file gives a time zone that makes the unit fail, so the line ends with 8, its
        // code for failed units, and not with that of the signal.
        QTest::newRow("terminate after a failed unit")
            << QStringList{"--units", "@bad.csv"} << QByteArray("failed:") << SIGTERM << 1 << 8;
        // The signal is sent as soon as the request for a tracker appears, and the first unit may
        // or may not have begun. Both outcomes are right as long as the summary, the report and
        // the exit code agree.
        QTest::newRow("Ctrl-C as the first unit starts")
            << QStringList{} << QByteArray("Plug in a tracker.") << SIGINT << -1 << 0;
        QTest::newRow("terminate as the first unit starts")
            << QStringList{"--units", "@bad.csv"} << QByteArray("Plug in a tracker.") << SIGTERM << -1 << 8;
    }
    void provisionStopsAtASafePoint() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, waitFor);
        QFETCH(int, signal);
        QFETCH(int, units);
        QFETCH(int, code);
        QTemporaryDir here;
        QFile t(here.filePath("t.tcfg")), bad(here.filePath("bad.csv"));
        QVERIFY(t.open(QIODevice::WriteOnly) && bad.open(QIODevice::WriteOnly));
        t.write(configurationFileBytes(plausibleRecord()));
        bad.write("device_id,service.time_zone\n10301,14\n");
        t.close();
        bad.close();
        args.replaceInStrings(QStringLiteral("@bad.csv"), bad.fileName());
        const QString report = here.filePath("REPORT.csv");
        QProcess p;
        p.start(QStringLiteral(TROVIK_CLI), sim({"--lang", "en", "--sim-units", "3"}) +
                                                QStringList{"provision", t.fileName(), "--report", report} +
                                                args);
        QVERIFY(p.waitForStarted());
        QByteArray err;
        // Polls for about 20 seconds at most until the text of the row has appeared. The signal is
        // sent at that point and not after a fixed delay.
        for (int i = 0; i < 2000 && !err.contains(waitFor); ++i) {
            p.waitForReadyRead(10);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains(waitFor), err.constData());
        ::kill(pid_t(p.processId()), signal);
        const bool ended = p.waitForFinished(20000);
        if (!ended) p.kill();
        QVERIFY(ended);
        err += p.readAllStandardError();
        // The summary has to be the last line on standard error, whichever way the line ended. Its
        // first number decides what the checks below expect.
        const QRegularExpressionMatch summary =
            QRegularExpression(QStringLiteral("(\\d+) units, (\\d+) failed\\.\n$"))
                .match(QString::fromUtf8(err));
        QVERIFY2(summary.hasMatch(), err.constData());
        const int ran = summary.captured(1).toInt();
        if (units >= 0) QCOMPARE(ran, units);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // With nothing run, the code is that of the signal, 130 or 143. As soon as one unit has
        // run it is the line's own, 0 or 8.
        QCOMPARE(p.exitCode(), ran ? code : 128 + signal);
        // The report holds a whole line for each unit that ran, and nothing else.
        const QList<QByteArray> lines = readAll(report).split('\n');
        // Splitting after the last newline gives an empty piece at the end. One unit gives 3
        // pieces: the titles, its line and the empty one. If nothing ran there is no content, and
        // splitting that gives a single empty piece.
        QCOMPARE(lines.size(), ran ? ran + 2 : 1);
        QVERIFY(lines.last().isEmpty());
        // Each success told on standard error must have its line in the report. A stop between
        // telling and writing would make the two counts differ.
        QCOMPARE(err.count("written and verified"), readAll(report).count(",ok,"));
    }

    // A wrong password typed at the terminal is asked for again at the next unit.
    void provisionAsksAgainAfterAWrongPassword() {
        QTemporaryDir here;
        QFile t(here.filePath("t.tcfg"));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(configurationFileBytes(plausibleRecord()));
        t.close();
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TROVIK_PASSWORD");
        p.setProcessEnvironment(env);
        // The password is asked on standard input, so that is what has to be the terminal. The
        // prompt itself comes on standard error, which QProcess collects.
        p.setChildProcessModifier([terminal] { ::dup2(terminal, STDIN_FILENO); });
        // Two units are on the line, and the first gets the wrong password. No report file is
        // named, so the report goes to standard output, where the test reads it at the end.
        p.start(QStringLiteral(TROVIK_CLI), sim({"--lang", "en", "--sim-units", "2", "--sim-password", "1234",
                                                 "provision", t.fileName()}));
        QVERIFY(p.waitForStarted());
        QByteArray err;
        // Waits until the text has appeared `count` times since the start. Counting is needed
        // because the second prompt has the same words as the first.
        const auto waitFor = [&](const QByteArray& text, int count) {
            for (int i = 0; i < 2000 && err.count(text) < count; ++i) {
                p.waitForReadyRead(10);
                err += p.readAllStandardError();
            }
            return err.count(text) >= count;
        };
        QVERIFY2(waitFor("Password:", 1), err.constData());
        // Bytes written to the master end arrive at the tool as if typed, and the newline ends the
        // input.
        QVERIFY(::write(master, "4321\n", 5) == 5);
        // The second prompt is what the test is about: a wrong password must not be kept and tried
        // on the remaining units, nor end the line.
        QVERIFY2(waitFor("Password:", 2), err.constData());
        QVERIFY(::write(master, "1234\n", 5) == 5);
        QVERIFY2(waitFor("written and verified", 1), err.constData());
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        err += p.readAllStandardError();
        // One unit failed, so the line ends with 8 although the second was written. The signal
        // only ends the wait for a further unit.
        QCOMPARE(p.exitCode(), 8);
        QVERIFY2(err.contains("Incorrect password!") && err.endsWith("2 units, 1 failed.\n"),
                 err.constData());
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        // The titles, two units and the empty piece behind the last line end. The carriage return
        // in the check below shows that the report's lines end in CR LF.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[1].contains(",failed,,Incorrect password!\r") && lines[2].contains(",ok,"));
        ::close(terminal);
        ::close(master);
    }

    // "-" is standard output for every -o and standard input for a file operand; the bytes are
    // those a file gets, and nothing else goes to standard output.
    void standardOutputAndInput_data() {
        QTest::addColumn<QStringList>("toFile");
        QTest::addColumn<QStringList>("toOutput");
        const QStringList archive = sim({"--lang", "en", "--sim-blocks", "8", "archive"});
        QTest::newRow("archive csv") << archive + QStringList{"-o", "FILE"}
                                     << archive + QStringList{"-o", "-"};
        QTest::newRow("archive csv, /dev/stdout")
            << archive + QStringList{"-o", "FILE"} << archive + QStringList{"-o", "/dev/stdout"};
        QTest::newRow("archive json") << archive + QStringList{"--format", "json", "-o", "FILE"}
                                      << archive + QStringList{"--format", "json", "-o", "-"};
        QTest::newRow("archive summary") << archive + QStringList{"--summary", "-o", "FILE"}
                                         << archive + QStringList{"--summary", "-o", "-"};
        const QStringList read = sim({"--lang", "en", "settings", "read", "-o"});
        QTest::newRow("settings read") << read + QStringList{"FILE"} << read + QStringList{"-"};
        const QStringList report =
            sim({"--lang", "en", "--sim-blocks", "4", "report", "--format", "html", "-o"});
        QTest::newRow("report html") << report + QStringList{"FILE"} << report + QStringList{"-"};
    }
    void standardOutputAndInput() {
        QFETCH(QStringList, toFile);
        QFETCH(QStringList, toOutput);
        const QString path = dir.filePath("written");
        // The word FILE in the row is replaced by a path, which is removed first so that a file
        // from the row before cannot be compared by mistake.
        toFile.replace(toFile.indexOf("FILE"), path);
        QFile::remove(path);
        const CliOutput file = cli(toFile), output = cli(toOutput);
        QCOMPARE(output.code, 0);
        QCOMPARE(file.code, 0);
        QVERIFY(!output.out.isEmpty());
        QByteArray expected = readAll(path);
        // Two runs may fall into different seconds, so of the HTML report only the first 200
        // bytes, ahead of the date, are compared.
        if (toFile.contains("html")) // the report is dated to the second
            expected = expected.left(200);
        QVERIFY2(output.out.startsWith(expected), output.err.constData());
        // Together with startsWith above, equal sizes mean equal bytes, so nothing else was mixed
        // into standard output.
        if (!toFile.contains("html")) QCOMPARE(output.out.size(), expected.size());
        QVERIFY(!QFileInfo::exists(dir.filePath("-")));
        // This applies to the rows with the plain CSV, including the one that writes to
        // /dev/stdout.
        if (toFile.contains("archive") && !toFile.contains("--format") && !toFile.contains("--summary")) {
            // The window's export: Windows-1251 text with CR LF line ends, and the count on stderr.
            QVERIFY(output.out.count("\r\n") == output.out.count('\n'));
            QVERIFY2(output.err.contains("rows written"), output.err.constData());
        }
        // Standard input: the file read back as settings show reads a file.
        if (toFile.contains("read")) {
            // The bytes just written to standard output are fed back in, which closes the circle:
            // what one command writes with "-" another can read with "-".
            const CliOutput fromFile = cli({"--lang", "en", "settings", "show", path});
            const CliOutput fromInput = cliFed({"--lang", "en", "settings", "show", "-"}, output.out);
            QCOMPARE(fromInput.code, 0);
            QCOMPARE(fromInput.out, fromFile.out);
            // With "-" as the file and no -o, the changed record goes to standard output. It is
            // compared with the file that the same change makes from a path.
            const CliOutput set =
                cliFed({"--lang", "en", "settings", "set", "-", "server2.port=8080"}, output.out);
            QCOMPARE(set.code, 0);
            QCOMPARE(cli({"settings", "set", path, "server2.port=8080", "-o", dir.filePath("set.tcfg")}).code,
                     0);
            QCOMPARE(set.out, readAll(dir.filePath("set.tcfg")));
            // Standard input is read once.
            QCOMPARE(cliFed({"--lang", "en", "settings", "diff", "-", "-"}, output.out).code, 6);
        }
    }

    // A bundle on standard output is the bundle; what it holds is told on standard error.
    void bundleToStandardOutput() {
        const CliOutput r =
            cli(sim({"--lang", "en", "--sim-blocks", "2", "bundle", "--seconds", "0.5", "-o", "-"}));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("Tracker: ID 10234"), r.err.constData());
        QVERIFY(!r.err.contains("Saved to"));
        // The captured bytes are saved and replayed as a tracker. Had a message slipped into
        // standard output, or had bytes been lost, the replay would fail or give another device
        // ID.
        const QString path = dir.filePath("piped.trovik-bundle");
        QFile bundle(path);
        QVERIFY(bundle.open(QIODevice::WriteOnly));
        bundle.write(r.out);
        bundle.close();
        const CliOutput replayed = cli({"--lang", "en", "--wait", "2", "--replay", path, "status"});
        QCOMPARE(replayed.code, 0);
        QVERIFY2(replayed.out.contains("Device ID: 10234"), replayed.err.constData());
    }

    // The report draws with Qt's widgets offscreen; standard error holds the tool's own line only,
    // none of Qt's about its surroundings (no XDG_RUNTIME_DIR, what the platform cannot do).
    void reportSaysOnlyItsOwnLines() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without a runtime folder Qt would complain, which is the case to be tested. The logging
        // rules are removed too, since rules set on the machine could silence Qt and let the test
        // pass for the wrong reason.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        const CliOutput r =
            cli(sim({"--lang", "en", "--sim-blocks", "4", "report", "-o", dir.filePath("r.pdf")}), env);
        QCOMPARE(r.code, 0);
        // The expression is bound at both ends, so a second line of any kind on standard error
        // makes it fail.
        QVERIFY2(QRegularExpression(QStringLiteral("^Report written: \\d+ archive records\\.\n$"))
                     .match(QString::fromUtf8(r.err))
                     .hasMatch(),
                 r.err.constData());
    }

    // Binary bytes, or text that would drive the terminal, are not written to one.
    void noControlCharactersToATerminal() {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        QProcess p;
        // Standard output is the terminal here and standard error stays with QProcess, so the
        // refusal can be read without the terminal.
        p.setChildProcessModifier([terminal] { ::dup2(terminal, STDOUT_FILENO); });
        p.start(QStringLiteral(TROVIK_CLI), sim({"--lang", "en", "settings", "read", "-o", "-"}));
        QVERIFY(p.waitForFinished(30000));
        ::close(terminal);
        ::close(master);
        // The refusal counts as a failed write. Elsewhere the same command writes the same record
        // to a pipe, so it is the terminal that makes the difference.
        QCOMPARE(p.exitCode(), 6);
        QVERIFY(p.readAllStandardError().contains("it is a terminal, and the data holds control characters"));
    }

    // An option that another command takes and this one does not is refused, naming both, and
    // nothing is done.
    void optionsOfOtherCommandsRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("status -o") << QStringList{"status", "-o", "s.txt"} << "status takes no -o option";
        QTest::newRow("status --format")
            << QStringList{"status", "--format", "json"} << "status takes no --format option";
        QTest::newRow("archive --json")
            << QStringList{"archive", "--json", "-o", "a.csv"} << "archive takes no --json option";
        QTest::newRow("log --count") << QStringList{"log", "--count", "3"} << "log takes no --count option";
        QTest::newRow("firmware --force")
            << QStringList{"firmware", "x.rom", "--force"} << "firmware takes no --force option";
        QTest::newRow("history --summary")
            << QStringList{"history", "--summary"} << "history takes no --summary option";
        QTest::newRow("settings show --output") << QStringList{"settings", "show", "x.tcfg", "--output", "y"}
                                                << "settings show takes no --output option";
        // Both options belong to this command, and the error is their combination. They ask for
        // two forms of the same output.
        QTest::newRow("settings keys --json --markdown")
            << QStringList{"settings", "keys", "--json", "--markdown"}
            << "--json and --markdown do not go together";
        QTest::newRow("in Russian") << QStringList{"--lang", "ru", "status", "-o", "s.txt"}
                                    << "Команда status не принимает -o";
    }
    void optionsOfOtherCommandsRefused() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QTemporaryDir here;
        QProcess p;
        // The run takes place in an empty folder, so a relative output name such as s.txt would
        // show up there if the command had acted before it refused.
        p.setWorkingDirectory(here.path());
        p.start(QStringLiteral(TROVIK_CLI),
                sim(args.contains("--lang") ? args : QStringList{"--lang", "en"} + args));
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(err.contains(said), qPrintable(err));
        // Nothing on standard output and nothing in the folder: the refusal has to come before any
        // work is done.
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QCOMPARE(QDir(here.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Each command's --help lists the options it takes, and only those.
    void commandHelpListsItsOptions_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("status") << QStringList{"status"} << QStringList{"--json", "--count <N>"}
                                << QStringList{"--format", "--output", "--seconds"};
        QTest::newRow("archive") << QStringList{"archive"}
                                 << QStringList{"-o, --output <file>", "--summary", "--from <time>"}
                                 << QStringList{"--json", "--count", "--seconds"};
        QTest::newRow("history") << QStringList{"history"} << QStringList{"--json"}
                                 << QStringList{"--output", "--summary"};
        QTest::newRow("firmware") << QStringList{"firmware"} << QStringList{}
                                  << QStringList{"--force", "--output", "--json"};
    }
    void commandHelpListsItsOptions() {
        QFETCH(QStringList, command);
        QFETCH(QStringList, own);
        QFETCH(QStringList, others);
        const CliOutput r = cli(QStringList{"--lang", "en"} + command + QStringList{"--help"});
        QCOMPARE(r.code, 0);
        const QString help = QString::fromUtf8(r.out);
        // Cuts out the text between the heading of the options and the next blank line. The usage
        // and the explanations also mention options and must not be searched.
        const QString options =
            help.section(QStringLiteral("\nOptions:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        // The two blanks in front tie the match to the start of an option's line. A description
        // that mentions another option has a single blank before it and is not mistaken for an
        // entry.
        for (const QString& option : own)
            QVERIFY2(options.contains(QStringLiteral("  ") + option), qPrintable(help));
        for (const QString& option : others)
            QVERIFY2(!options.contains(QStringLiteral("  ") + option), qPrintable(help));
        QVERIFY(help.contains("Options every command takes: trovik-cli --help."));
    }

    // --help is in the run's language whole: every option and command text has its Russian.
    void helpInTheRunsLanguage() {
        QStringList helps{QString::fromUtf8(cli({"--lang", "ru", "--help"}).out)};
        const QByteArray english = cli({"--lang", "en", "--help"}).out;
        // The names of the commands are taken from the help itself, so a new command is checked as
        // soon as it is listed there.
        const QString commands = QString::fromUtf8(english).section("\nCommands:\n", 1).section("\n\n", 0, 0);
        for (const QString& line : commands.split('\n')) {
            // The second word belongs to the name only if it is made of small letters. "settings
            // diff A.tcfg B.tcfg" gives "settings diff", while "log [--seconds S]" gives just
            // "log".
            const QStringList words = line.trimmed().split(' ');
            const QStringList name =
                words.value(1).contains(QRegularExpression("^[a-z]+$")) ? words.mid(0, 2) : words.mid(0, 1);
            helps << QString::fromUtf8(cli(QStringList{"--lang", "ru"} + name + QStringList{"--help"}).out);
        }
        // The general help and one for each of 17 listed commands. The number guards against a
        // list that was cut wrongly and must be raised with each new command.
        QCOMPARE(helps.size(), 18);
        for (const QString& help : helps) {
            QVERIFY2(help.startsWith(QStringLiteral("Вызов: trovik-cli [параметры] ")), qPrintable(help));
            QVERIFY2(help.contains(QStringLiteral("Коды выхода:\n  0      успех")), qPrintable(help));
            // A description without any Cyrillic letter was left untranslated. The check needs the
            // Russian heading to find the section.
            for (const QString& description : optionDescriptions(help, QStringLiteral("Параметры:")))
                QVERIFY2(cyrillic(description), qPrintable(description));
            // What the command does: the lines between its usage and its options.
            const QString does = help.section('\n', 1).section(QStringLiteral("\nПараметры"), 0, 0);
            QVERIFY2(cyrillic(does), qPrintable(help));
        }
        QVERIFY(helps[0].contains(QStringLiteral("Переменные окружения:")));
        // The same number of options in both languages. Without this, a Russian section that was
        // not found would give an empty list and pass the loop above.
        QCOMPARE(optionDescriptions(helps[0], QStringLiteral("Параметры:")).size(),
                 optionDescriptions(QString::fromUtf8(english), QStringLiteral("Options:")).size());
    }

    // The bar fits the terminal at every width down to its narrowest and adds no line per update.
    void progressFitsTheTerminal_data() {
        QTest::addColumn<int>("columns");
        for (int columns : {20, 30, 50, 80, 132}) // 20: the narrowest the bar is fitted to
            QTest::newRow(qPrintable(QString::number(columns))) << columns;
    }
    void progressFitsTheTerminal() {
        QFETCH(int, columns);
        QFile rom(dir.filePath("bar.rom"));
        QVERIFY(rom.open(QIODevice::WriteOnly));
        rom.write(QByteArray(60 * 1024, '\x5A'));
        rom.close();
        for (const char* lang : {"ru", "en"}) {
            const QString shown = QString::fromUtf8(onATerminal(
                sim({"--lang", lang, "--sim-latency", "3", "firmware", rom.fileName()}), columns));
            const QStringList lines = shown.split('\n');
            // An update that did not fit would wrap or start a new line, and the pieces would be
            // more than the bar, the outcome and the empty end.
            QVERIFY2(lines.size() <= 3, qPrintable(shown)); // the bar's line, the outcome, the end
            // The bar is redrawn by going back to the start of the line. The terminal also turns a
            // newline into CR LF, which leaves an empty piece at the end that is skipped here.
            const QStringList updates = lines.value(0).split('\r', Qt::SkipEmptyParts);
            // 60 KiB are 60 blocks of 1024 bytes, and the bar has to be redrawn at least once for
            // each.
            QVERIFY2(updates.size() >= 60, qPrintable(shown));
            for (const QString& update : updates) {
                // Strictly less than the width: a line that fills the last column can already make
                // a terminal wrap, after which going back would overwrite the wrong line.
                QVERIFY2(update.size() < columns, qPrintable(update));
                QVERIFY2(update.contains('%'), qPrintable(update));
            }
            // The drawn bar itself is asked for from 50 columns on. On narrower terminals only the
            // percentage has to remain.
            if (columns >= 50) QVERIFY2(updates.last().contains("[####"), qPrintable(updates.last()));
        }
    }

    // A reader of standard output that stops early (a pipe into head) is no error: the command
    // stops writing and exits as it would have, quietly, never killed by SIGPIPE.
    void aReaderThatStopsEarly_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("take");
        QTest::newRow("archive -o -")
            << sim({"--lang", "en", "--sim-blocks", "60", "archive", "-o", "-"}) << 100;
        QTest::newRow("archive -o /dev/stdout")
            << sim({"--lang", "en", "--sim-blocks", "60", "archive", "-o", "/dev/stdout"}) << 100;
        // This log has no --seconds and would not end by itself. Noticing that the reader has gone
        // is what makes it finish.
        QTest::newRow("log, followed until stopped") << sim({"--lang", "en", "log"}) << 1;
        QTest::newRow("status, many reports") << sim({"--lang", "en", "status", "--count", "1000"}) << 1;
        QTest::newRow("settings keys") << QStringList{"--lang", "en", "settings", "keys", "--json"} << 1;
        // Five units are on the line and the reader leaves after 10 bytes, which lie within the
        // line of titles.
        QTest::newRow("provision, the report on standard output")
            << sim({"--lang", "en", "--sim-units", "5", "provision", dir.filePath("line.tcfg")}) << 10;
    }
    void aReaderThatStopsEarly() {
        QFETCH(QStringList, args);
        QFETCH(int, take);
        // The template is written here, since the data function only names its path.
        if (args.contains("provision")) {
            QFile line(dir.filePath("line.tcfg"));
            QVERIFY(line.open(QIODevice::WriteOnly));
            line.write(reinterpret_cast<const char*>(plausibleRecord().data()), SettingsRecord::Size);
        }
        const ShortRead r = intoAShortReader(args, take);
        QCOMPARE(r.status, QProcess::NormalExit);
        // The reader got all it asked for. Fewer bytes would mean that the tool stopped before its
        // reader did, and the codes below would show something else.
        QCOMPARE(r.read.size(), take);
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY2(!r.err.contains("pipe") && !r.err.contains("Standard output"), r.err.constData());
        // Provisioning goes by its report: once that can no longer be written, the line must stop
        // before it has done all five units.
        if (args.contains("provision")) QVERIFY2(!r.err.contains("5 units"), r.err.constData());
    }

    // Without --lang every message is Russian whole: no English sentence around a Russian reason.
    void messagesFollowTheLanguage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        // No row names a language, so cli() adds --lang ru, and the full sentence including the
        // reason is expected in Russian.
        QTest::newRow("a file that cannot be read")
            << QStringList{"settings", "show", "/dev/zero"}
            << "Не удалось прочитать \"/dev/zero\": это не обычный файл (устройство, канал или папка)";
        QTest::newRow("archive stopped at a block")
            << sim({"--sim-fail-block", "2", "archive", "-o", "/dev/null"})
            << "Загрузка архива не удалась: остановлено на блоке 2, трекер не ответил.";
        QTest::newRow("a usage error") << QStringList{"archive", "-o", "x", "--format", "xlsx"}
                                       << "--format: csv, gpx, kml, geojson или json (дано \"xlsx\")";
        QTest::newRow("no tracker") << QStringList{"--wait", "0.2", "status"} << "Трекер не найден";
        QTest::newRow("a template that is no settings record")
            << sim({"--sim-units", "1", "provision", "/dev/null"}) << "Не удалось прочитать \"/dev/null\"";
        QTest::newRow("a file that is not there")
            << QStringList{"settings", "show", "/nonexistent.tcfg"}
            << "Не удалось прочитать \"/nonexistent.tcfg\": нет такого файла или папки";
        // The output is an existing folder, and the message gives that as the reason together with
        // the path.
        QTest::newRow("a folder to write")
            << sim({"settings", "read", "-o", dir.path()})
            << QStringLiteral("Не удалось записать \"%1\": это папка").arg(dir.path());
        QTest::newRow("an option of another command")
            << QStringList{"status", "-o", "s.txt"} << "Команда status не принимает -o";
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << "Неизвестный параметр \"bogus\".";
        QTest::newRow("a value missing")
            << QStringList{"status", "--wait"} << "Не задано значение после \"--wait\".";
    }
    void messagesFollowTheLanguage() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const CliOutput r = cli(args);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.contains(said), r.err.constData());
        // These are words of the English messages. One of them next to the Russian text would show
        // that a reason was passed on untranslated. The search minds the case, so "Cannot" and
        // "Usage" are looked for as they begin a sentence.
        for (const char* english : {"Cannot", "failed", "takes", "Usage", "tracker"})
            QVERIFY2(!err.contains(QLatin1String(english)), r.err.constData());
    }
};

// Makes the application object, runs the slots and returns the result to the caller. The class is
// declared in a .cpp file, so the code that moc generates for it has to be included below, or the
// program would not link.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
