// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs print the project version, with the git revision when built from a checkout,
// and need no display to do it.
#include "trovik_version.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Runs the two built programs as child processes and checks what they print and how they end,
// besides checking the version macros compiled into the test. The processes start with the display
// variables removed, so the outcome does not hang on the desktop the tests run under. The test
// opens no window itself, so it gets by with the guiless main.
class TestVersion : public QObject {
    Q_OBJECT

  private slots:
    void versionText() {
        // "1.4.0" and "1.4.0 (git 3f2a-dirty)" match; "1.4" or an empty pair of brackets does not.
        static const QRegularExpression shape(QStringLiteral("^\\d+\\.\\d+\\.\\d+( \\(git [-.\\w]+\\))?$"));
        QVERIFY2(shape.match(QStringLiteral(TROVIK_VERSION)).hasMatch(), TROVIK_VERSION);
        QVERIFY(QStringLiteral(TROVIK_VERSION).startsWith(QStringLiteral(TROVIK_PROJECT_VERSION)));
    }

    void printed_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trovik") << TROVIK_GUI << QStringLiteral("Trovik " TROVIK_VERSION "\n");
        QTest::newRow("trovik-cli") << TROVIK_CLI << QStringLiteral("trovik-cli " TROVIK_VERSION "\n");
    }
    void printed() {
        QFETCH(QString, program);
        QFETCH(QString, expected);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An inherited choice such as offscreen would let Qt start without a display, and the run
        // would then prove nothing.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("--version")});
        // False on a timeout and also when the program could not be started, so a hang or a wrong
        // path fails here.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);
    }

    // Without a display the window says so in one line and ends with 1, not with Qt's abort.
    void windowWithoutDisplay() {
#ifdef Q_OS_WIN
        QSKIP("a Windows desktop is always there: no display to be without");
#endif
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TROVIK_GUI), {QStringLiteral("--no-history")});
        QVERIFY(p.waitForFinished(30000));
        // After a crash the exit code means nothing, so the normal end is settled before the code
        // is compared.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("no display")), qPrintable(lines[0]));
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
