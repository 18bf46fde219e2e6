// SPDX-License-Identifier: GPL-3.0-or-later
// "Отчёт…" in the windows against the simulated tracker: from the main window's context menu
// (file, password, download with the progress window, PDF) and from the archive window's pop-up
// (the rows its filter keeps); what is asked and written when a step is cancelled or fails.
#include "app/window/mainunit.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivefilterbar.h"
#include "archive/window/archiveproxy.h"
#include "device/cp1251.h"
#include "device/eventlog.h"
#include "language/language.h"
#include "modal.h"
#include "report/window/reportflow.h"
#include "settings/settingsrecord.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "window/password.h"
#include "window/progress.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const Password = "Qz#8wK";

// Text with every blank and line break taken out: the page wraps sentences where it likes.
QString squashed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// With `layout`, a table row stays on one line.
QString pdfText(const QString& path, bool layout = false) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            layout ? QStringList{QStringLiteral("-layout"), path, QStringLiteral("-")}
                   : QStringList{path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The simulated tracker with a password, a few recent records and six flash blocks, its main
// window connected and a status report read.
struct Bench {
    SimTracker sim{quiet()};
    TMainForm w{sim};
    Bench() {
        sim.settings() = defaultSimSettings(toCp1251(QString::fromLatin1(Password)));
        sim.setRecentRecords(makeRecentRecords(5, 200));
        sim.setFlashBlocks(makeFlashArchive(6));
        w.Timer1->stop();
        w.Timer1Timer();
        sim.queueStatus(sim.makeStatusReport());
        w.Timer1Timer();
    }
};

ModalScript::Step typePassword() {
    return [](QWidget* w) {
        auto* d = static_cast<TPasswordDlg*>(w);
        d->sEdit1->setText(QString::fromLatin1(Password));
        ModalScript::clickLater(d->sButton1);
    };
}

// Chooses the entry of the next pop-up menu that runs `action`, from the event loop.
void chooseFromNextMenu(QObject* context, QAction* action) {
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, context, [poll, action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->actions().contains(action)) return;
        poll->stop();
        poll->deleteLater();
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start();
}

// Notes the classes of the windows shown, such as the progress window of a download.
struct ShownWindows : QObject {
    QStringList classes;
    ShownWindows() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            classes << QString::fromLatin1(o->metaObject()->className());
        return false;
    }
};

} // namespace

class TestReportFlow : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { loadLanguage(Language::Russian); }

    // The whole journey from a right click on the main window, in either language.
    void mainMenuWritesTheReport_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("passwordSet");
        QTest::newRow("ru") << false << QStringLiteral("Записей: %1,") << QStringLiteral("задан");
        QTest::newRow("en") << true << QStringLiteral("Records: %1,") << QStringLiteral("set");
    }
    void mainMenuWritesTheReport() {
        QFETCH(bool, english);
        QFETCH(QString, records);
        QFETCH(QString, passwordSet);
        loadLanguage(languageOf(english));
        Bench b;
        QVERIFY(b.w.reportAction->isEnabled());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("unit.pdf"));
        ShownWindows shown;
        ModalScript script;
        script.file(path).then("TPasswordDlg", typePassword());
        chooseFromNextMenu(this, b.w.reportAction);
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5),
                                b.w.sLabel3->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b.w.sLabel3, &right);
        QVERIFY(script.done());
        QVERIFY(shown.classes.contains(QStringLiteral("TReprogramm")));
        QVERIFY(b.sim.flashRequests() > 0);
        QVERIFY(!b.w.link().isHeld());
        QVERIFY(b.w.reportAction->isEnabled());

        SKIP_PDF_TEXT_ON_WINDOWS();
        const QString text = pdfText(path);
        const QString all = squashed(text);
        const TrackerIdentity& id = b.w.link().connection().identity;
        QVERIFY(id.known);
        QVERIFY(all.contains(QString::number(id.imei)));
        QVERIFY(all.contains(QString::number(id.deviceId)));
        QVERIFY2(all.contains(squashed(records.arg(5 + 6 * 17))), qPrintable(text));
        QVERIFY(all.contains(english ? QStringLiteral("Page1of") : QStringLiteral("Стр.1из")));
        // The settings were read: listed by key, the password only as set.
        const QRegularExpression passwordRow(
            QStringLiteral("^service\\.password\\s.*\\s{2}%1$").arg(passwordSet),
            QRegularExpression::MultilineOption);
        QVERIFY(pdfText(path, true).contains(passwordRow));
        QVERIFY(!text.contains(QString::fromLatin1(Password)));
    }

    // The archive window's report covers the rows its filter keeps. The settings were read
    // but their password was cancelled: the report does not show them.
    void archivePopUpHonoursTheFilter() {
        Bench b;
        ModalScript cancelled;
        cancelled.then("TPasswordDlg", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        b.w.Button2Click();
        QVERIFY(cancelled.done());
        QVERIFY(!b.w.link().passwordAccepted());
        QCOMPARE(b.w.link().connection().SettingsBlock.text(field::ControlPassword, field::PasswordWidth),
                 QString::fromLatin1(Password));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shown.pdf"));
        int shownRows = -1, allRows = -1;
        bool inExportMenu = false;
        ModalScript script;
        script
            .then("TArchive",
                  [&](QWidget* d) {
                      auto* a = static_cast<TArchive*>(d);
                      a->filterBar->sessionEdit->setText(QStringLiteral("20-31"));
                      a->applyFilter();
                      shownRows = a->shown()->rowCount();
                      allRows = a->model()->rowCount();
                      inExportMenu = a->exportButton->menu()->actions().contains(a->reportAction);
                      QVERIFY(a->reportAction->isVisible());
                      chooseFromNextMenu(a, a->reportAction);
                      QTimer::singleShot(
                          0, a, [a] { emit a->StringGrid1->customContextMenuRequested(QPoint(5, 5)); });
                  })
            .file(path)
            .then("TArchive", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
        b.w.Button6Click();
        QVERIFY(script.done());
        QVERIFY(inExportMenu);
        QCOMPARE(shownRows, 12);
        QCOMPARE(allRows, 5 + 6 * 17);
        SKIP_PDF_TEXT_ON_WINDOWS();
        const QString text = pdfText(path);
        const QString all = squashed(text);
        QVERIFY2(all.contains(QStringLiteral("Записей:12,")), qPrintable(text));
        QVERIFY(all.contains(QStringLiteral("Настройкинепрочитаны.")));
        QVERIFY(!all.contains(QStringLiteral("service.password")));
        QVERIFY(!text.contains(QString::fromLatin1(Password)));
        // The event log tells it as it tells the main window's report.
        QStringList notes;
        for (const QString& line : b.w.logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (!EventLog::noteText(line).isNull()) notes << EventLog::noteText(line);
        const QString imei = QString::number(b.w.link().connection().identity.imei);
        QVERIFY2(notes.contains(QStringLiteral("Отчёт записан, IMEI %1: %2").arg(imei, path)),
                 qPrintable(notes.join('\n')));
    }

    // A report right after a whole download of the same connection is made of that download: the
    // archive is not read again (19 s at a real tracker's pace). After a replug, or after a
    // download that failed, it is read again.
    void reportUsesTheDownloadJustMade_data() {
        QTest::addColumn<int>(
            "between"); // 0 nothing, 1 unplugged and plugged in again, 2 the download failed
        QTest::newRow("right after") << 0;
        QTest::newRow("after a replug") << 1;
        QTest::newRow("after a failed download") << 2;
    }
    void reportUsesTheDownloadJustMade() {
        QFETCH(int, between);
        Bench b;
        if (between == 2) b.sim.failFlashBlockAt(2);
        ModalScript archive;
        archive.then("TArchive", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
        b.w.Button6Click();
        QVERIFY(archive.done());
        if (between == 1) {
            b.sim.unplug();
            b.w.Timer1Timer();
            b.sim.plug();
            b.w.Timer1Timer();
            QVERIFY(b.w.reportAction->isEnabled());
        }
        const int recent = b.sim.recentRequests(), flash = b.sim.flashRequests();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("unit.pdf"));
        ShownWindows shown;
        ModalScript script;
        script.file(path).then("TPasswordDlg", typePassword());
        b.w.reportClick();
        QVERIFY(script.done());
        const bool reused = between == 0;
        QCOMPARE(b.sim.recentRequests() == recent && b.sim.flashRequests() == flash, reused);
        QCOMPARE(shown.classes.contains(QStringLiteral("TReprogramm")), !reused);
        QVERIFY(!b.w.link().isHeld());
        // The whole archive either way, and the settings read for the report.
        SKIP_PDF_TEXT_ON_WINDOWS();
        const QString text = pdfText(path);
        QVERIFY2(squashed(text).contains(QStringLiteral("Записей:%1,").arg(5 + 6 * 17)), qPrintable(text));
        QVERIFY(pdfText(path, true)
                    .contains(QRegularExpression(QStringLiteral("^service\\.password\\s.*\\s{2}задан$"),
                                                 QRegularExpression::MultilineOption)));
    }

    // The record held from before a replug may be another tracker's: the archive window's report
    // does not show it, even once a password was given during this connection.
    void recordOfAnEarlierConnectionIsNotShown() {
        Bench b;
        ModalScript settings;
        settings.then("TPasswordDlg", typePassword()).then("TSettingsForm", [](QWidget* d) {
            static_cast<QDialog*>(d)->reject();
        });
        b.w.Button2Click();
        QVERIFY(settings.done());
        QVERIFY(reportFactsOf(b.w.link(), std::nullopt).settings);
        b.sim.unplug();
        b.w.Timer1Timer();
        b.sim.plug();
        b.w.Timer1Timer();
        QVERIFY(b.w.link().connected());
        b.w.link().setPasswordAccepted(); // as the main window's report does with its own read
        QVERIFY(!reportFactsOf(b.w.link(), std::nullopt).settings);
    }

    // Without a tracker the entry is greyed and asks nothing; it comes and goes with the tracker.
    void entryNeedsATracker() {
        SimTracker sim{quiet()};
        TMainForm w{sim};
        w.Timer1->stop();
        QVERIFY(!w.reportAction->isEnabled());
        w.Timer1Timer();
        QVERIFY(w.reportAction->isEnabled());
        sim.unplug();
        w.Timer1Timer();
        QVERIFY(!w.reportAction->isEnabled());
        ModalScript script;
        script.file(QStringLiteral("/nonexistent/never.pdf"));
        w.reportClick();
        QCoreApplication::processEvents();
        QCOMPARE(script.remaining(), 1);
    }

    // A step cancelled or failed writes no file; a failure says so in the window's language.
    void nothingWritten_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("stopAt"); // 0: the file dialog, 1: the password, 2: a flash block fails
        QTest::addColumn<QString>("said");
        QTest::newRow("file cancelled") << false << 0 << QString();
        QTest::newRow("password cancelled") << false << 1 << QString();
        QTest::newRow("download failed ru")
            << false << 2 << QStringLiteral("Архив не загружен: отчёт не записан.");
        QTest::newRow("download failed en")
            << true << 2 << QStringLiteral("The archive was not downloaded: no report written.");
    }
    void nothingWritten() {
        QFETCH(bool, english);
        QFETCH(int, stopAt);
        QFETCH(QString, said);
        loadLanguage(languageOf(english));
        Bench b;
        b.sim.failFlashBlockAt(2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("unit.pdf"));
        QString message;
        ModalScript script;
        script.file(stopAt == 0 ? QString() : path);
        if (stopAt == 1) script.then("TPasswordDlg", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        if (stopAt == 2) script.then("TPasswordDlg", typePassword()).message(&message);
        b.w.reportClick();
        QVERIFY(script.done());
        QCOMPARE(message, said);
        QVERIFY(QDir(dir.path()).isEmpty());
        // Nothing is downloaded before the file and the password are settled.
        QCOMPARE(b.sim.flashRequests(), stopAt == 2 ? 3 : 0);
        QVERIFY(!b.w.link().isHeld());
        QVERIFY(b.w.reportAction->isEnabled());
    }
};

QTEST_MAIN(TestReportFlow)
#include "test_reportflow.moc"
