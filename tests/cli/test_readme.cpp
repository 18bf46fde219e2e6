// SPDX-License-Identifier: GPL-3.0-or-later
// The README's terminal examples, run as a reader runs them: every `$ ` line of its console
// blocks, in order, in one empty folder, with trovik-cli on PATH, and what each prints compared
// with the lines shown under it. A line "..." stands for any lines, "..." inside a line for any
// text, and a line beginning with "^C" is where Ctrl-C is pressed, once everything above it has
// been printed. Spaces and carriage returns at the ends of lines are not compared: the page cannot
// show them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

struct Example {
    QString command;
    QStringList shown; // the lines shown under it
    int line = 0;      // of the command in the README
};

const QRegularExpression trailingBlanks(QStringLiteral("\\s+$"));

QList<Example> consoleExamples(const QString& readme) {
    QFile f(readme);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<Example> examples;
    bool inConsole = false;
    int number = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        ++number;
        if (line.startsWith(QLatin1String("```"))) {
            inConsole = line == QLatin1String("```console");
            continue;
        }
        if (!inConsole) continue;
        if (line.startsWith(QLatin1String("$ ")))
            examples.append({line.mid(2), {}, number});
        else if (!examples.isEmpty())
            examples.last().shown.append(QString(line).remove(trailingBlanks));
    }
    return examples;
}

// The shown lines as a pattern of the whole output.
QRegularExpression outputPattern(const QStringList& shown) {
    QString pattern;
    for (const QString& line : shown) {
        if (line.trimmed() == QLatin1String("...")) {
            pattern += QStringLiteral("(?:[^\\n]*\\n)*");
            continue;
        }
        QStringList parts;
        for (const QString& part : line.split(QStringLiteral("...")))
            parts.append(QRegularExpression::escape(part));
        pattern += parts.join(QStringLiteral("[^\\n]*")) + QStringLiteral("\\n");
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

QProcessEnvironment readerEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(TROVIK_CLI)).absolutePath() +
                                           QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Moscow")); // as the README says
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.remove(QStringLiteral("TROVIK_PASSWORD"));
    return env;
}

// The output as the page shows it: every line ended, none with trailing blanks.
QString asShown(const QByteArray& output) {
    QString text = QString::fromUtf8(output);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    static const QRegularExpression trailing(QStringLiteral("[ \\t\\r]+\\n"));
    return text.replace(trailing, QStringLiteral("\n"));
}

// A trovik-cli command line as a manual page shows it for a real tracker: without the variables
// set before it, the simulated tracker and its options, the language and the password file.
QStringList withoutSetup(const QString& line) {
    QStringList words = QProcess::splitCommand(line);
    while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
        words.removeFirst();
    if (words.value(0) != QLatin1String("trovik-cli")) return {};
    static const QStringList flags{"--simulate"};
    static const QStringList withValue{"--lang", "--password-file", "--wait", "--sim-blocks", "--sim-units"};
    QStringList kept;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (withValue.contains(words[i]))
            ++i;
        else if (!flags.contains(words[i]))
            kept.append(words[i]);
    }
    return kept;
}

} // namespace

class TestReadme : public QObject {
    Q_OBJECT

  private slots:
    void examplesRunAsShown() {
        const QList<Example> examples = consoleExamples(QStringLiteral(TROVIK_SOURCE_DIR "/README.md"));
        QVERIFY(examples.size() >= 10);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const Example& example : examples) {
            const QString where = QStringLiteral("README.md:%1: %2").arg(example.line).arg(example.command);
            // Ctrl-C reaches the whole foreground group, as from a terminal.
            QStringList shown = example.shown;
            qsizetype interrupt = -1;
            for (qsizetype i = 0; i < shown.size() && interrupt < 0; ++i)
                if (shown[i].startsWith(QLatin1String("^C"))) interrupt = i;
            if (interrupt >= 0) shown[interrupt].remove(0, 2);
            QProcess p;
            p.setWorkingDirectory(folder.path());
            p.setProcessEnvironment(readerEnvironment(folder.path()));
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.setChildProcessModifier([] { ::setpgid(0, 0); });
            p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), example.command});
            QVERIFY2(p.waitForStarted(), qPrintable(where));
            // A failed comparison leaves nothing of the example running.
            const auto cleanup = qScopeGuard([&p] {
                if (p.state() != QProcess::NotRunning) ::kill(-pid_t(p.processId()), SIGKILL);
            });
            p.closeWriteChannel();
            QByteArray output;
            if (interrupt >= 0) {
                const QRegularExpression before = outputPattern(shown.mid(0, interrupt));
                for (int i = 0; i < 3000 && !before.match(asShown(output)).hasMatch(); ++i) {
                    p.waitForReadyRead(10);
                    output += p.readAll();
                }
                QVERIFY2(before.match(asShown(output)).hasMatch(),
                         qPrintable(where + QStringLiteral("\n") + QString::fromUtf8(output)));
                ::kill(-pid_t(p.processId()), SIGINT);
            }
            const bool ended = p.waitForFinished(120000);
            if (!ended) p.kill();
            QVERIFY2(ended, qPrintable(where));
            output += p.readAll();
            QVERIFY2(outputPattern(shown).match(asShown(output)).hasMatch(),
                     qPrintable(where + QStringLiteral("\nprinted:\n") + QString::fromUtf8(output)));
        }
    }

    // The manual page's trovik-cli examples are among those run above.
    void manualExamplesAreAmongThem() {
        QList<QStringList> run;
        for (const Example& example : consoleExamples(QStringLiteral(TROVIK_SOURCE_DIR "/README.md")))
            run.append(withoutSetup(example.command));
        QFile manual(QStringLiteral(TROVIK_SOURCE_DIR "/packaging/man-examples.txt"));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        int checked = 0;
        for (const QByteArray& line : manual.readAll().split('\n')) {
            const QStringList command = withoutSetup(QString::fromUtf8(line));
            if (line.startsWith('#') || command.isEmpty()) continue;
            QVERIFY2(run.contains(command), line.constData());
            ++checked;
        }
        QVERIFY(checked > 0);
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "test_readme.moc"
