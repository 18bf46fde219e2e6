// SPDX-License-Identifier: GPL-3.0-or-later
// The service report as a document (PDF read back through pdftotext, and HTML) and as
// `trovik-cli report`: the identity, every finding, the settings without the password, and the
// figures `archive --summary` gives.
#include "cli/clirun.h"
#include "report/paint/reportdocument.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Text with every blank and line break taken out: the page wraps sentences where it likes.
QString squashed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The page's pictures: inline SVG, or inline PNG where Qt SVG is missing (the Windows build).
#ifdef Q_OS_WIN
const char* const Picture = "<img src=\"data:image/png;base64,";
const char* const PictureForm = "<img src=\"data:image/png;base64,[^>]*>";
#else
const char* const Picture = "<svg";
const char* const PictureForm = "<svg.*?</svg>";
#endif

// The page without its pictures, whose coordinates may hold any digits.
QString withoutPictures(QString html) {
    return html.remove(
        QRegularExpression(QLatin1String(PictureForm), QRegularExpression::DotMatchesEverythingOption));
}

// Lets the pdftotext program write the text to its standard output, waiting at most 30 seconds. If
// the program cannot be started the result is empty, and the callers' searches for expected text
// fail.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Uses 40 simulated blocks, the number command() passes to the program, and keeps the slots that
// pass the record check.
ArchiveTable smallArchive() {
    ArchiveTable t;
    for (const SimBlock& block : makeFlashArchive(40))
        for (int slot = 0; slot < ArchiveSlotsPerBlock; ++slot) {
            ArchiveRecord r;
            std::copy_n(block.begin() + slot * ArchiveRecordSize, ArchiveRecordSize, r.begin());
            if (CheckArchiveRecord(r.data())) t.records.push_back(r);
        }
    return t;
}

ReportFacts simFacts() {
    ReportFacts f;
    f.identity = {10234, 356938035643809, true};
    f.firmware = 1016;
    StatusFields s;
    s.fwMajor = 10;
    s.fwMinor = 16;
    s.batteryMv = 4050;
    s.temperature = 21;
    f.status = s;
    SettingsRecord record;
    const auto bytes = defaultSimSettings("4321");
    std::copy(bytes.begin(), bytes.end(), record.data());
    record.setText(field::Sim1ApnPassword, field::ShortTextWidth, QStringLiteral("apnQ7"));
    record.setU16(field::Sim1Pin, 0);
    record.setU16(field::Sim2Pin, 8642);
    f.settings = record;
    f.madeAt = QDateTime(QDate(2026, 1, 15), QTime(10, 30));
    f.configuratorVersion = QStringLiteral("1.2.3");
    return f;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
  private slots:
    void document_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("ru pdf") << false << true;
        QTest::newRow("en pdf") << true << true;
        QTest::newRow("ru html") << false << false;
        QTest::newRow("en html") << true << false;
    }
    void document() {
        QFETCH(bool, english);
        QFETCH(bool, pdf);
        const Language language = languageOf(english);
        QTemporaryDir dir;
        const ArchiveTable table = smallArchive();
        const ReportInput input{table, allRows(table), simFacts(), language};
        const QByteArray bytes = reportDocument(input, pdf ? ReportFormat::Pdf : ReportFormat::Html);
        QString text;
        if (pdf) {
            QVERIFY(bytes.startsWith("%PDF"));
            const QString path = dir.filePath(QStringLiteral("unit.pdf"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
            f.close();
            SKIP_PDF_TEXT_ON_WINDOWS();
            text = pdfText(path);
            QVERIFY(text.contains(isEnglish(language) ? QStringLiteral("Page 1 of ")
                                                      : QStringLiteral("Стр. 1 из ")));
        } else {
            QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
            QVERIFY(bytes.contains(Picture));
            text = withoutPictures(QString::fromUtf8(bytes));
        }
        const QString all = squashed(text);
        const auto holds = [&](const QString& s) {
            return all.contains(squashed(pdf ? s : s.toHtmlEscaped()));
        };
        for (const char* s : {"10234", "356938035643809", "10.16", "1.2.3", "server1.port", "20332"})
            QVERIFY2(holds(QString::fromLatin1(s)), s);
        const ReportText t =
            reportText(input.facts, findInArchive(table, input.rows, &*input.facts.settings), language);
        QVERIFY(t.findings.overview.size() >= 8);
        for (const QString& s : t.findings.overview)
            QVERIFY2(holds(s), qPrintable(s));
        // The batteries at a glance, a table row each, and the one in use with its days left.
        const FindingTexts& f = t.findings;
        QVERIFY(!f.batteryRows.empty());
        QCOMPARE(f.batteryRows.size(), size_t(f.batteries.size() - 1));
        for (const QString& s : {f.batteries.front(), f.batteries.back()})
            QVERIFY2(holds(s), qPrintable(s));
        QStringList cells = f.batteryColumns;
        for (const QStringList& row : f.batteryRows)
            cells << row;
        for (const QString& s : cells)
            QVERIFY2(holds(s), qPrintable(s));
        for (const ReportLine& line : t.status)
            QVERIFY2(holds(line.second), qPrintable(line.second));
        // The control password, the APN passwords and the PINs: only whether they are set.
        QVERIFY(!text.contains(QStringLiteral("4321")));
        QVERIFY(!text.contains(QStringLiteral("apnQ7")));
        QVERIFY(!text.contains(QStringLiteral("8642")));
        const auto valueOf = [&t](const char* key) {
            for (const ReportSetting& s : t.settings)
                if (s.key == QLatin1String(key)) return s.value;
            return QStringLiteral("(missing)");
        };
        const QString set = isEnglish(language) ? QStringLiteral("set") : QStringLiteral("задан");
        QCOMPARE(valueOf("service.password"), set);
        QCOMPARE(valueOf("sim1.apn_password"), set);
        QCOMPARE(valueOf("sim2.apn_password"), set);
        // The SIMs' PINs the same way.
        QCOMPARE(valueOf("sim2.pin"), set);
        QCOMPARE(valueOf("sim1.pin"),
                 isEnglish(language) ? QStringLiteral("not set") : QStringLiteral("не задан"));
    }

    // The command on the simulated tracker: its figures are those of `archive --summary`.
    void command_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("ru") << "ru";
        QTest::newRow("en") << "en";
    }
    void command() {
        QFETCH(QString, lang);
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TROVIK_PASSWORD"), QStringLiteral("4321"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // it must find its own way without a display
        env.remove(QStringLiteral("DISPLAY"));
        const QStringList sim{"--lang",     lang,
                              "--simulate", "--sim-blocks",
                              "40",         "--sim-password",
                              "4321",       "--sim-appear-after",
                              "0"};
        const QString pdf = dir.filePath(QStringLiteral("unit.pdf"));
        const CliOutput made =
            cli(sim + QStringList{"--database", dir.filePath("history.sqlite"), "report", "-o", pdf}, env);
        QVERIFY2(made.code == 0, made.err.constData());
        // What the report read is kept in the workshop history, as `settings read` and `archive` keep it.
        const CliOutput kept =
            cli({"--lang", "en", "--database", dir.filePath("history.sqlite"), "history", "356938035643809"},
                env);
        QVERIFY2(kept.out.contains("settings read") && kept.out.contains("archive downloaded (ok)"),
                 kept.out.constData());
        const CliOutput summary = cli(sim + QStringList{"archive", "--summary"}, env);
        QCOMPARE(summary.code, 0);
        SKIP_PDF_TEXT_ON_WINDOWS();
        const QString text = pdfText(pdf);
        const QString all = squashed(text);
        const QStringList lines = QString::fromUtf8(summary.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 10);
        for (int i = 0; i < lines.size(); ++i) {
            if (i == 1 || i == 2)
                continue; // the first and last time: the report writes them as the table does
            const QString value = lines[i].section(QStringLiteral(": "), 1);
            QVERIFY2(all.contains(squashed(value)), qPrintable(value));
        }
        QVERIFY(text.contains(QStringLiteral("356938035643809")));
        QVERIFY(!text.contains(QStringLiteral("4321")));

        const QString html = dir.filePath(QStringLiteral("unit.html"));
        QCOMPARE(cli(sim + QStringList{"report", "-o", html, "--format", "html"}, env).code, 0);
        const QString page = QString::fromUtf8(readAll(html));
        QVERIFY(page.contains(Picture));
        QVERIFY(page.contains("356938035643809") && !withoutPictures(page).contains("4321"));
        // The simulated tracker's SIM2 PIN is 1234: the row says only that one is set.
        const QString set = lang == "en" ? QStringLiteral("set") : QStringLiteral("задан");
        QVERIFY(page.contains(QRegularExpression(
            QStringLiteral("<code>sim2\\.pin</code></th><th>[^<]*</th><td>%1</td>").arg(set))));
        QCOMPARE(cli(sim + QStringList{"report", "-o", html, "--format", "doc"}, env).code, 2);
    }
};

// document() draws the report in this process, so the test needs an application object with
// graphics.
QTEST_MAIN(TestReport)
#include "test_report.moc"
